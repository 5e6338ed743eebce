// The plug-in's menu page table: its bytes as the module is loaded, and the
// game's references redirected to it.
#if !defined(QUILLON_PORTABLE_HOST)
#include <windows.h>
#endif

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testbed/fixture.h"
#include "testbed/routines_menu.h"
#include "tests/frontend/menu_test_support.h"
#include "tests/hud/hud_test_support.h"

namespace testbed {
namespace {

// Names under which the tests look up the plug-in's data in the loaded module.
constexpr char kTable[] = "frontend::MenuPageTable";
constexpr char kSlotStates[] = "frontend::SaveSlotStatus";
// A routine that removes its own arguments keeps its mangled name (with the
// size of its arguments after the @).
constexpr char kActionRoutine[] = "_ZN8frontend17MenuActionProcessEjPhj@12";
// A page is 10 bytes of header and twelve entries of 18 bytes: 10 + 12 * 18 = 226.
constexpr std::size_t kPageSize = 226;
constexpr std::size_t kEntrySize = 18;
// 45 pages of 226 bytes make 10170 bytes.
constexpr std::size_t kTableSize = 45 * kPageSize;

// ---- The pages, as the menu has them ------------------------------------------

struct PageRow {
  // Index of the page, which gives its place in the table; the rows need not be in order for
  // ExpectedTable.
  int page;
  const char* title;  // "": none
  // Stored in one byte, so -1 becomes 0xFF.
  int previousPage;
  int parentEntry;
};

// Pages 42 and 43 have an empty title and zeros, so their rows expect the bytes to stay zero.
const PageRow kPageRows[] = {
    {0, "FEH_STA", 42, 3},
    {1, "FEH_LOA", 42, 5},
    {2, "FEH_BRI", 42, 4},
    {3, "FEH_AUD", 33, 3},
    {4, "FEH_DIS", 33, 2},
    {5, "BLANK", 42, 1},
    {6, "FES_NGA", 1, 0},
    {7, "FES_NGA", 1, 0},
    {8, "FES_LMI", 1, 0},
    {9, "FET_LG", 1, 1},
    {10, "FES_DEL", 1, 2},
    {11, "FET_LG", 9, 0},
    {12, "FES_DEL", 10, 0},
    {13, "FET_LG", 9, 0},
    {14, "FEH_DEL", 10, 0},
    {15, "FES_DEL", 1, 0},
    {16, "FET_SG", -1, 0},
    {17, "FET_SG", 16, 0},
    {18, "FET_SG", 16, 0},
    {19, "FET_SG", 16, 0},
    {20, "FET_SG", 42, 0},
    {21, "FET_LG", 42, 0},
    {22, "FET_SG", 1, 0},
    {23, "FEH_DIS", 4, 6},
    {24, "FEH_AUD", 3, 5},
    {25, "FET_CTL", 36, 3},
    {26, "FEA_TIT", 3, 3},
    {27, "BLANK", 0, 0},
    {28, "FEH_LAN", 33, 4},
    {29, "FET_SG", 1, 0},
    {30, "FET_SG", 16, 0},
    {31, "FET_LG", 16, 0},
    {32, "FET_LG", 1, 0},
    {33, "FET_OPT", 42, 2},
    {34, "FEM_MM", -1, 0},
    {35, "FET_QG", 42, 6},
    {36, "FET_CTL", 33, 0},
    {37, "FET_CTL", 36, 1},
    {38, "FET_CTL", 37, 0},
    {39, "FEC_MOU", 36, 2},
    {40, "FET_CTL", 36, 2},
    {41, "FET_PAU", -1, 0},
    {42, "", 0, 0},
    {43, "", 0, 0},
    {44, "FEH_LOA", 33, 1},
};

// One used entry of a page. An entry without a row is expected to be zero throughout, which makes
// page 27, for example, a title and nothing else. That also catches an entry added to the table
// without a row here.
struct EntryRow {
  int page;
  int entry;
  int action;
  const char* key;
  int type;
  int targetPage;
  // Signed offset from the middle of the screen, stored in 16 bits: -299 becomes 0xFED5.
  int y;
};

// Entry 0 with action 1 is a page's message where it has one. Pages without a message start with a
// selectable entry at index 0, so the same list position means different things from page to page.
const EntryRow kEntryRows[] = {
    {0, 0, 21, "FES_PLA", 12, 0, -299},
    {0, 1, 21, "FES_MON", 12, 0, -224},
    {0, 2, 21, "FES_WEA", 12, 0, -149},
    {0, 3, 21, "FES_CRI", 12, 0, -74},
    {0, 4, 21, "FES_GAN", 12, 0, 1},
    {0, 5, 21, "FES_ACH", 12, 0, 76},
    {0, 6, 21, "FES_MIS", 12, 0, 151},
    {0, 7, 21, "FES_MSC", 12, 0, 226},
    {1, 0, 10, "FES_NGA", 11, 6, -299},
    {1, 1, 5, "FES_LOA", 11, 9, -224},
    {1, 2, 5, "FES_DEL", 11, 10, -149},
    {3, 0, 28, "FEA_MUS", 12, 3, -299},
    {3, 1, 29, "FEA_SFX", 12, 3, -224},
    {3, 2, 30, "FEA_BAS", 12, 3, -149},
    {3, 3, 31, "FEA_ART", 12, 3, -74},
    {3, 4, 5, "FEA_TIT", 11, 26, 1},
    {3, 5, 32, "FEA_RSS", 12, 3, 76},
    {3, 6, 5, "FET_DEF", 11, 24, 263},
    {4, 0, 27, "FED_BRI", 12, 4, -299},
    {4, 1, 42, "FED_FXQ", 12, 27, -224},
    {4, 2, 56, "FED_RES", 12, 27, -149},
    {4, 3, 61, "FEM_LOD", 12, 27, -74},
    {4, 4, 26, "FED_WIS", 12, 27, 1},
    {4, 5, 44, "FED_AAS", 12, 27, 76},
    {4, 6, 25, "FED_SUB", 12, 4, 151},
    {4, 7, 5, "FET_DEF", 11, 23, 263},
    {6, 0, 1, "FESZ_QR", 1, 0, 0},
    {6, 1, 4, "FEM_NO", 11, 1, -188},
    {6, 2, 14, "FEM_YES", 11, 6, -138},
    {7, 0, 1, "FEN_NGS", 1, 0, -299},
    {7, 1, 5, "FEN_NGX", 11, 6, -224},
    {8, 0, 1, "FESZ_QM", 1, 0, 0},
    {8, 1, 4, "FEM_NO", 11, 1, -299},
    {8, 2, 12, "FEM_YES", 11, 0, -224},
    {9, 0, 1, "BLANK", 1, 0, 0},
    {9, 1, 13, "FEM_SL1", 1, 0, -299},
    {9, 2, 13, "FEM_SL2", 2, 0, -224},
    {9, 3, 13, "FEM_SL3", 3, 0, -149},
    {9, 4, 13, "FEM_SL4", 4, 0, -74},
    {9, 5, 13, "FEM_SL5", 5, 0, 1},
    {9, 6, 13, "FEM_SL6", 6, 0, 76},
    {9, 7, 13, "FEM_SL7", 7, 0, 151},
    {9, 8, 13, "FEM_SL8", 8, 0, 226},
    {10, 0, 1, "BLANK", 1, 0, 0},
    {10, 1, 13, "FEM_SL1", 1, 0, -299},
    {10, 2, 13, "FEM_SL2", 2, 0, -224},
    {10, 3, 13, "FEM_SL3", 3, 0, -149},
    {10, 4, 13, "FEM_SL4", 4, 0, -74},
    {10, 5, 13, "FEM_SL5", 5, 0, 1},
    {10, 6, 13, "FEM_SL6", 6, 0, 76},
    {10, 7, 13, "FEM_SL7", 7, 0, 151},
    {10, 8, 13, "FEM_SL8", 8, 0, 226},
    {11, 0, 1, "FESZ_QL", 1, 0, 0},
    {11, 1, 4, "FEM_NO", 11, 9, -188},
    {11, 2, 3, "FEM_YES", 11, 13, -138},
    {12, 0, 1, "FESZ_QD", 1, 0, 0},
    {12, 1, 4, "FEM_NO", 11, 10, -188},
    {12, 2, 3, "FEM_YES", 11, 14, -138},
    {15, 0, 1, "FES_DSC", 1, 0, 0},
    {15, 1, 5, "FEM_OK", 11, 1, -188},
    {16, 0, 1, "BLANK", 1, 0, 0},
    {16, 1, 18, "FEM_SL1", 1, 0, -299},
    {16, 2, 18, "FEM_SL2", 2, 0, -224},
    {16, 3, 18, "FEM_SL3", 3, 0, -149},
    {16, 4, 18, "FEM_SL4", 4, 0, -74},
    {16, 5, 18, "FEM_SL5", 5, 0, 1},
    {16, 6, 18, "FEM_SL6", 6, 0, 76},
    {16, 7, 18, "FEM_SL7", 7, 0, 151},
    {16, 8, 18, "FEM_SL8", 8, 0, 226},
    {17, 0, 1, "FESZ_QZ", 1, 0, 0},
    {17, 1, 4, "FEM_NO", 11, 16, -188},
    {17, 2, 3, "FEM_YES", 11, 18, -138},
    {19, 0, 1, "FES_SSC", 1, 0, 0},
    {19, 1, 54, "FEM_OK", 11, 0, -188},
    {20, 0, 1, "BLANK", 1, 0, 0},
    {20, 1, 5, "FEM_OK", 11, 0, -188},
    {21, 0, 1, "BLANK", 1, 0, 0},
    {21, 1, 5, "FEM_OK", 11, 0, -188},
    {22, 0, 1, "BLANK", 1, 0, 0},
    {22, 1, 5, "FEM_OK", 11, 16, -188},
    {23, 0, 1, "FED_RDP", 1, 0, 0},
    {23, 1, 5, "FEM_NO", 11, 4, -188},
    {23, 2, 57, "FEM_YES", 11, 4, -138},
    {24, 0, 1, "FED_RDP", 1, 0, 0},
    {24, 1, 5, "FEM_NO", 11, 3, -188},
    {24, 2, 57, "FEM_YES", 11, 3, -138},
    {25, 0, 1, "FED_RDP", 1, 0, 0},
    {25, 1, 5, "FEM_NO", 11, 36, -188},
    {25, 2, 57, "FEM_YES", 11, 36, -138},
    {26, 0, 1, "FEA_SUB", 1, 0, 0},
    {26, 1, 63, "FEA_MPM", 12, 26, -224},
    {26, 2, 64, "FEA_AMS", 12, 26, -149},
    {26, 3, 6, "FEA_SCN", 11, 26, -74},
    {28, 0, 37, "FEL_ENG", 11, 28, -299},
    {28, 1, 38, "FEL_FRE", 11, 28, -224},
    {28, 2, 39, "FEL_GER", 11, 28, -149},
    {28, 3, 40, "FEL_ITA", 11, 28, -74},
    {28, 4, 41, "FEL_SPA", 11, 28, 1},
    {29, 0, 1, "FED_LWR", 1, 0, 0},
    {29, 1, 5, "FEC_OKK", 11, 16, -188},
    {30, 0, 1, "FEC_SVU", 1, 0, 0},
    {30, 1, 5, "FEC_OKK", 11, 16, -188},
    {31, 0, 1, "FEC_SVU", 1, 0, 0},
    {32, 0, 1, "FEC_LUN", 1, 0, 0},
    {32, 1, 2, "FEDS_TB", 2, 1, -188},
    {33, 0, 5, "FEO_CON", 11, 36, -299},
    {33, 1, 5, "FEH_LOA", 11, 44, -224},
    {33, 2, 5, "FEO_DIS", 11, 4, -149},
    {33, 3, 5, "FEO_AUD", 11, 3, -74},
    {33, 4, 5, "FEO_LAN", 11, 28, 1},
    {34, 0, 5, "FEP_STG", 11, 1, -299},
    {34, 1, 5, "FEP_OPT", 11, 33, -224},
    {34, 2, 5, "FEP_QUI", 11, 35, -149},
    {35, 0, 1, "FEQ_SRE", 1, 0, 0},
    {35, 1, 55, "FEM_NO", 11, 42, -188},
    {35, 2, 53, "FEM_YES", 11, 42, -138},
    {36, 0, 58, "FEC_CFG", 12, 36, -299},
    {36, 1, 5, "FEC_RED", 11, 37, -224},
    {36, 2, 7, "FEC_CFG", 10, 36, -149},
    {36, 3, 5, "FET_DEF", 11, 25, 263},
    {37, 0, 8, "FET_CFT", 11, 38, -299},
    {37, 1, 9, "FET_CCR", 11, 38, -224},
    {39, 0, 62, "FEC_MSH", 12, 39, -299},
    {39, 1, 46, "FEC_IVV", 12, 39, -224},
    {39, 2, 59, "FET_MST", 12, 39, -149},
    {39, 3, 60, "FET_MFL", 12, 39, -74},
    {40, 0, 47, "FEJ_INX", 12, 40, -299},
    {40, 1, 48, "FEJ_INY", 12, 40, -224},
    {40, 2, 51, "FEJ_INA", 12, 40, -149},
    {40, 3, 49, "FEJ_RNX", 12, 40, -74},
    {40, 4, 50, "FEJ_RNY", 12, 40, 1},
    {40, 5, 52, "FEJ_RNA", 12, 40, 76},
    {41, 0, 54, "FEP_RES", 11, 0, -299},
    {41, 1, 5, "FEH_MAP", 11, 5, -224},
    {41, 2, 5, "FEP_OPT", 11, 33, -149},
    {41, 3, 5, "FEP_STA", 11, 0, -74},
    {41, 4, 5, "FEP_BRI", 11, 2, 1},
    {41, 5, 5, "FEP_STG", 11, 1, 76},
    {41, 6, 5, "FEP_QUI", 11, 35, 151},
    {44, 0, 35, "FED_HUD", 12, 4, -299},
    {44, 1, 24, "FEM_FRM", 12, 27, -224},
    {44, 2, 65, "FED_GLS", 12, 4, -149},
    {44, 3, 100, "FEN_NET", 11, 0, -74},
};

// The table's bytes: pages of 226 bytes (title 0..7, previous page 8, parent
// entry 9, twelve entries of 18 bytes from 10); an entry has its action at 0,
// its key at 1..8, type 9, target page 10, x (always 0) at 12, y at 14 (16
// bits, little-endian), align 16 (2 on page 40, else 0). Everything else is
// zero.
std::vector<std::uint8_t> ExpectedTable() {
  // Starts from zeros, so padding, unused entries and the ends of short texts are compared as
  // well.
  std::vector<std::uint8_t> bytes(kTableSize, 0);
  for (const PageRow& row : kPageRows) {
    std::uint8_t* page = &bytes[static_cast<std::size_t>(row.page) * kPageSize];
    // Copies the letters without the terminating zero, which the zeroed buffer supplies. A title
    // may have at most 8 letters; a longer one would run into the previous page's byte.
    std::memcpy(page, row.title, std::strlen(row.title));
    page[8] = static_cast<std::uint8_t>(row.previousPage);
    page[9] = static_cast<std::uint8_t>(row.parentEntry);
  }
  for (const EntryRow& row : kEntryRows) {
    // The entry's place is page * 226 + 10 + entry * 18. Entry 2 of page 4 starts at 904 + 10 + 36
    // = 950.
    std::uint8_t* entry =
        &bytes[static_cast<std::size_t>(row.page) * kPageSize + 10 + static_cast<std::size_t>(row.entry) * kEntrySize];
    entry[0] = static_cast<std::uint8_t>(row.action);
    // Keys have 8 bytes as well; a ninth letter would land on the type.
    std::memcpy(entry + 1, row.key, std::strlen(row.key));
    entry[9] = static_cast<std::uint8_t>(row.type);
    entry[10] = static_cast<std::uint8_t>(row.targetPage);
    // The low byte goes first: -299 is stored as 0xD5, then 0xFE.
    entry[14] = static_cast<std::uint8_t>(row.y & 0xFF);
    entry[15] = static_cast<std::uint8_t>((row.y >> 8) & 0xFF);
    // Page 40 is the only one whose entries have a value here, and entries of that page without a
    // row stay zero even so.
    entry[16] = row.page == 40 ? 2 : 0;
  }
  return bytes;
}

// Copies straight from the memory of the running process. The address must be valid for the whole
// size, which is why tests check that the table's symbol is not zero before they read it.
std::vector<std::uint8_t> BytesAt(std::uintptr_t address, std::size_t size) {
  const auto* begin = reinterpret_cast<const std::uint8_t*>(address);
  return std::vector<std::uint8_t>(begin, begin + size);
}

#if !defined(QUILLON_PORTABLE_HOST)
// The bytes of the module file that the loader maps at this offset of the
// image (empty when no section of the file holds them).
std::vector<std::uint8_t> FileBytesAt(const std::string& path, std::uint32_t rva, std::size_t size) {
  // Reads the file itself and not the loaded module, where code run during loading could already
  // have filled the table.
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  IMAGE_DOS_HEADER dos;
  // The headers are copied out of the buffer, since nothing guarantees that they are aligned in it
  // for direct access.
  std::memcpy(&dos, image.data(), sizeof dos);
  IMAGE_NT_HEADERS32 nt;
  std::memcpy(&nt, image.data() + dos.e_lfanew, sizeof nt);
  // The section headers follow the optional header, whose size is stated in the file header and is
  // therefore not taken from the structure.
  const std::size_t sections = static_cast<std::size_t>(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                               nt.FileHeader.SizeOfOptionalHeader;
  for (std::size_t i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, image.data() + sections + i * sizeof section, sizeof section);
    // The whole range has to lie in the part of the section that the file stores. Data that is
    // only reserved, and zeroed by the loader, has no bytes in the file and does not match.
    if (rva >= section.VirtualAddress && rva + size <= section.VirtualAddress + section.SizeOfRawData) {
      // Turns the offset in the image into one in the file: the distance from the section's start
      // in memory is added to where its data starts in the file.
      const auto* begin = reinterpret_cast<const std::uint8_t*>(image.data()) + section.PointerToRawData +
                          (rva - section.VirtualAddress);
      return std::vector<std::uint8_t>(begin, begin + size);
    }
  }
  // An empty result never equals the expected table, so a table that is not in the file fails the
  // test.
  return {};
}
#endif

// ---- The game's references ------------------------------------------------------

// What each redirected address of the game's code must hold: byte k of the
// table, or element 0 or 1 of the slot states.
enum class Into : std::uint8_t { Table, SlotStates };

// One address operand in the game's code that start-up rewrites. The site is where the four bytes
// of the operand lie, not where the instruction starts.
struct Reference {
  std::uint32_t site;
  Into into;
  // The table offsets are those of page 0, from which the code reaches other pages and entries.
  // With the header's 10 bytes, 19 is entry 0's type (10 + 9), 20 its target page, 22 its x and 24
  // its y. Entry 1 starts at 10 + 18 = 28, and its target page is at 38.
  std::uint32_t offset;  // byte offset into the table, or element of the slot states
};

// In the order they are written.
const Reference kReferences[] = {
    {0x57345A, Into::Table, 10},      {0x57370A, Into::Table, 9},       {0x573713, Into::Table, 8},
    {0x573728, Into::Table, 8},       {0x57373D, Into::Table, 8},       {0x573752, Into::Table, 8},
    {0x573772, Into::Table, 20},      {0x573EA9, Into::Table, 10},      {0x576B08, Into::Table, 38},
    {0x576B1E, Into::Table, 38},      {0x576B38, Into::Table, 0},       {0x576B58, Into::Table, 11},
    {0x57B4F2, Into::Table, 10},      {0x57B519, Into::Table, 10},      {0x57B52A, Into::Table, 10},
    {0x57B534, Into::Table, 10},      {0x57B588, Into::Table, 10},      {0x57B5A4, Into::Table, 10},
    {0x57B5C9, Into::Table, 10},      {0x57B5E9, Into::Table, 28},      {0x57B601, Into::Table, 10},
    {0x57B629, Into::Table, 10},      {0x57B69C, Into::Table, 19},      {0x57B6F1, Into::Table, 19},
    {0x57C313, Into::Table, 10},      {0x57D6D8, Into::Table, 11},      {0x57D701, Into::Table, 11},
    {0x57E3F7, Into::Table, 10},      {0x57FE0A, Into::Table, 10},      {0x57FE25, Into::Table, 11},
    {0x57FF5F, Into::Table, 10},      {0x57FFAE, Into::Table, 10},      {0x580316, Into::Table, 10},
    {0x580496, Into::Table, 10},      {0x5804EB, Into::Table, 10},      {0x5805D3, Into::Table, 10},
    {0x57FE57, Into::Table, 22},      {0x57FE96, Into::Table, 24},      {0x57B6AD, Into::SlotStates, 0},
    {0x619157, Into::SlotStates, 1},  {0x61922D, Into::SlotStates, 1},  {0x619247, Into::SlotStates, 1},
};

// Fixture that compares the plug-in's table and the game's references with the lists above. The
// addresses depend on where the module was loaded, so expected values are computed after loading,
// never written down as constants.
class MenuTableTest : public GameTest {
 protected:
  // Looked up anew on each call, because some tests unload the plug-in and load it again, and the
  // table may then be elsewhere.
  std::uintptr_t table() { return plugin().Symbol(kTable); }
  std::uintptr_t slotStates() { return plugin().Symbol(kSlotStates); }
  std::vector<std::uint8_t> TableBytes() { return BytesAt(table(), kTableSize); }

  std::uint32_t Expected(const Reference& reference) {
    // Slot states are 4 bytes each, so element 1 lies 4 bytes after the start. For the table the
    // offset is in bytes and is added in the next step.
    const std::uintptr_t base = reference.into == Into::Table ? table() : slotStates() + 4 * reference.offset;
    return static_cast<std::uint32_t>(reference.into == Into::Table ? base + reference.offset : base);
  }

  // The four bytes at each site (moved by `shift`).
  std::vector<std::uint32_t> SiteValues(std::uint32_t shift = 0) {
    // Values are collected in the order of the list, so they can be compared with an expected list
    // as a whole.
    std::vector<std::uint32_t> values;
    for (const Reference& reference : kReferences) values.push_back(game().Read<std::uint32_t>(reference.site + shift));
    return values;
  }
};

// ---- The table --------------------------------------------------------------------

#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(MenuTableTest, ModuleFileHoldsTheCompleteTable) {
  LoadQuillon();
  ASSERT_NE(table(), 0u);
  // The table's address less the module's base is its offset in the image, the form in which the
  // section headers give their addresses.
  EXPECT_EQ(FileBytesAt(folder_ + "Quillon.asi", static_cast<std::uint32_t>(table() - plugin().base()), kTableSize),
            ExpectedTable());
}
#endif

TEST_F(MenuTableTest, CompleteRightAfterLoadWhateverTheSettingsSay) {
  // Once with empty settings and once with both switches off: the table has to be complete in
  // either case, as it does not depend on them.
  for (const char* settings : {"", "ENABLE_MENU_PAGES 0\nENABLE_FRONTEND 0\n"}) {
    SCOPED_TRACE(settings);
    // The old module has to go and the game be reset before the settings are written, since the
    // new load is what is being tested.
    Unload();
    game().Reset();
    WriteSettings(settings);
    LoadQuillon();
    ASSERT_NE(table(), 0u);
    EXPECT_EQ(TableBytes(), ExpectedTable());
    // Ten states of four bytes, zero until the game fills them.
    EXPECT_EQ(BytesAt(plugin().Symbol(kSlotStates), 40), std::vector<std::uint8_t>(40, 0));
  }
}

// Start-up, reloads and every action of every entry leave the table as it
// was loaded, and the slot states as the game left them.
TEST_F(MenuTableTest, UnchangedByStartupReloadAndActions) {
  // Both switches are on, so that the references and the action calls are the plug-in's during
  // this test.
  WriteSettings(MenuSwitches(true, true) + "RELOAD_SETTINGS -1\n");
  LoadQuillon();
  StartGame();
  for (int i = 0; i < 3; ++i) Frame();
  // Checked before the actions too, so a failure tells whether start-up or an action changed the
  // table.
  EXPECT_EQ(TableBytes(), ExpectedTable());

  // Gives the anti-aliasing and video mode settings something to step through, so that their
  // actions have real values to work on.
  SetMultisampleMax(4);
  SetVideoModes(MakeVideoModeList({true, false, true}), 3);
  // Four bytes in the game's memory, whose address is handed to each action call.
  const std::uint32_t goBack = game().Allocate(4);
  for (int page = 0; page < 45; ++page) {
    for (int entry = 0; entry < 12; ++entry) {
      // One step forward and one back; 0xFF is -1 in a byte. With both values of accept this makes
      // 45 * 12 * 2 * 2 = 2160 calls.
      for (std::uint32_t direction : {1u, 0xFFu}) {
        for (std::uint32_t accept : {0u, 1u}) {
          // Page and entry are set again before each call, because the action before it may have
          // moved the menu to another page.
          game().Set<std::uint8_t>(kMenuManagerAddress + 0x15D, static_cast<std::uint8_t>(page));
          game().Set<std::int32_t>(kMenuManagerAddress + 0x54, entry);
          // Changing a value and choosing an entry are separate call sites in the game, so accept
          // also picks the site.
          RunMenuActionCall(accept == 0 ? kMenuActionChangeSite : kMenuActionChooseSite, direction, goBack, accept);
        }
      }
    }
  }
  EXPECT_EQ(TableBytes(), ExpectedTable());
  EXPECT_EQ(BytesAt(slotStates(), 40), std::vector<std::uint8_t>(40, 0));
}

// ---- Redirecting the game's references -----------------------------------------------

#if !defined(QUILLON_PORTABLE_HOST)
TEST_F(MenuTableTest, StartupPointsEveryReferenceAtTheTableOrTheSlotStates) {
  // Only the page switch is on, so the patch writes logged below are those of the table alone.
  WriteSettings(MenuSwitches(true, false));
  LoadQuillon();
  // Clears what loading has logged; from here on only the writes of start-up count.
  log().Clear();
  StartGame();
  std::vector<std::uint32_t> expected;
  std::vector<std::string> writes;
  for (const Reference& reference : kReferences) {
    expected.push_back(Expected(reference));
    // Each operand is written once, as four bytes, in the order of the list. As the logs are
    // compared whole, an extra or repeated write fails too.
    writes.push_back(PatchWrite(reference.site, 4));
  }
  EXPECT_EQ(SiteValues(), expected);
  EXPECT_EQ(PatchWrites(), writes);
  EXPECT_EQ(TableBytes(), ExpectedTable());
}

TEST_F(MenuTableTest, SitesMoveWithTheImageTheAddressesDoNot) {
  constexpr std::uint32_t kShift = 0x10000;
  // Has to be set before the plug-in is loaded, so that it finds the game 0x10000 above its usual
  // base.
  system().gameModule = reinterpret_cast<HMODULE>(0x400000 + kShift);
  WriteSettings(MenuSwitches(true, false));
  Plugin& quillon = LoadQuillon();
  // Remembers what the unmoved sites hold, to show later that they were left alone.
  const std::vector<std::uint32_t> unmoved = SiteValues();
  // The load-time events are not hooked on a moved image in the double.
  game().CallRoutine(static_cast<std::uint32_t>(quillon.Symbol("quillon::Startup()")));
  std::vector<std::uint32_t> expected;
  // The expected values do not contain the shift: they are addresses in the plug-in, which does
  // not move with the game's image.
  for (const Reference& reference : kReferences) expected.push_back(Expected(reference));
  EXPECT_EQ(SiteValues(kShift), expected);
  EXPECT_EQ(SiteValues(), unmoved);
}
#endif

// Each switch works without the other: the references follow the page
// switch, the action calls the front-end switch.
TEST_F(MenuTableTest, PageAndFrontendSwitchesWorkAlone) {
  for (bool pages : {false, true}) {
    for (bool frontend : {false, true}) {
      SCOPED_TRACE(MenuSwitches(pages, frontend));
      Unload();
      game().Reset();
      WriteSettings(MenuSwitches(pages, frontend));
      Plugin& quillon = LoadQuillon();
      // Taken after loading but before start-up, because with the page switch off start-up must
      // leave these values as they are.
      const std::vector<std::uint32_t> untouched = SiteValues();
      // The game's own routine, which both call sites must still reach when the front-end switch
      // is off.
      const std::uint32_t gameRoutine = game().RoutineAddress("GameMenuActionProcess");
      StartGame();
      std::vector<std::uint32_t> expected;
      for (const Reference& reference : kReferences) expected.push_back(Expected(reference));
      EXPECT_EQ(SiteValues(), pages ? expected : untouched);
      const std::uint32_t actions =
          frontend ? static_cast<std::uint32_t>(quillon.Symbol(kActionRoutine)) : gameRoutine;
      // An address of zero would make the two comparisons below meaningless.
      EXPECT_NE(actions, 0u);
      EXPECT_EQ(game().BranchTarget(kMenuActionChooseSite), actions);
      EXPECT_EQ(game().BranchTarget(kMenuActionChangeSite), actions);
      // The table is there and unchanged even with both switches off, when nothing in the game
      // refers to it.
      EXPECT_EQ(TableBytes(), ExpectedTable());
      EXPECT_EQ(BytesAt(slotStates(), 40), std::vector<std::uint8_t>(40, 0));
    }
  }
}

}  // namespace
}  // namespace testbed
