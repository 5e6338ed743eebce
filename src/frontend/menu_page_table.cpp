// The menu pages: titles, entries, actions and positions. The table is
// constant data: the compiler builds it, the loader maps it complete, and
// nothing runs to fill it.
#include "frontend/menu_page_table.h"

namespace frontend {
namespace {

template <std::size_t N>
constexpr void CopyKey(char (&field)[kTextKeySize], const char (&key)[N]) {
  static_assert(N <= kTextKeySize, "a text key has at most seven characters and its terminating zero");
  for (std::size_t i = 0; i < N; ++i) field[i] = key[i];
}

// One used entry; x and the two spare bytes stay zero.
template <std::size_t N>
constexpr MenuEntry Entry(std::int8_t action, const char (&key)[N], std::int8_t type, std::int8_t targetPage,
                          std::int16_t y, std::int8_t align = 0) {
  MenuEntry entry{};
  entry.action = action;
  CopyKey(entry.key, key);
  entry.type = type;
  entry.targetPage = targetPage;
  entry.y = y;
  entry.align = align;
  return entry;
}

// A page with its used entries, from entry 0 on; the rest stay empty. An
// empty title ("") leaves the page untitled.
template <std::size_t N, typename... Entries>
constexpr MenuPage Page(const char (&title)[N], std::int8_t previousPage, std::int8_t parentEntry,
                        Entries... entries) {
  static_assert(sizeof...(Entries) <= kMenuEntryCount, "a page has at most twelve entries");
  MenuPage page{};
  CopyKey(page.title, title);
  page.previousPage = previousPage;
  page.parentEntry = parentEntry;
  std::size_t next = 0;
  ((page.entries[next++] = entries), ...);
  return page;
}

struct MenuPages {
  MenuPage page[kMenuPageCount];
};

struct NumberedPage {
  int number;
  MenuPage page;
};

// Not constexpr: reaching it stops the compiler.
void PageNumberMissingOrRepeated() {}

// Places every page at its number; each of the numbers 0..44 exactly once.
template <std::size_t N>
constexpr MenuPages Numbered(const NumberedPage (&rows)[N]) {
  static_assert(N == kMenuPageCount, "one row per page");
  MenuPages pages{};
  bool placed[kMenuPageCount] = {};
  for (const NumberedPage& row : rows) {
    if (row.number < 0 || row.number >= kMenuPageCount || placed[row.number]) PageNumberMissingOrRepeated();
    placed[row.number] = true;
    pages.page[row.number] = row.page;
  }
  return pages;
}

constexpr MenuPages kPages = Numbered({
    {0, Page("FEH_STA", 42, 3,
                Entry(21, "FES_PLA", 12, 0, -299),
                Entry(21, "FES_MON", 12, 0, -224),
                Entry(21, "FES_WEA", 12, 0, -149),
                Entry(21, "FES_CRI", 12, 0, -74),
                Entry(21, "FES_GAN", 12, 0, 1),
                Entry(21, "FES_ACH", 12, 0, 76),
                Entry(21, "FES_MIS", 12, 0, 151),
                Entry(21, "FES_MSC", 12, 0, 226))},
    {1, Page("FEH_LOA", 42, 5,
                Entry(10, "FES_NGA", 11, 6, -299),
                Entry(5, "FES_LOA", 11, 9, -224),
                Entry(5, "FES_DEL", 11, 10, -149))},
    {2, Page("FEH_BRI", 42, 4)},
    {3, Page("FEH_AUD", 33, 3,
                Entry(28, "FEA_MUS", 12, 3, -299),
                Entry(29, "FEA_SFX", 12, 3, -224),
                Entry(30, "FEA_BAS", 12, 3, -149),
                Entry(31, "FEA_ART", 12, 3, -74),
                Entry(5, "FEA_TIT", 11, 26, 1),
                Entry(32, "FEA_RSS", 12, 3, 76),
                Entry(5, "FET_DEF", 11, 24, 263))},
    {4, Page("FEH_DIS", 33, 2,
                Entry(27, "FED_BRI", 12, 4, -299),
                Entry(42, "FED_FXQ", 12, 27, -224),
                Entry(56, "FED_RES", 12, 27, -149),
                Entry(61, "FEM_LOD", 12, 27, -74),
                Entry(26, "FED_WIS", 12, 27, 1),
                Entry(44, "FED_AAS", 12, 27, 76),
                Entry(25, "FED_SUB", 12, 4, 151),
                Entry(5, "FET_DEF", 11, 23, 263))},
    {5, Page("BLANK", 42, 1)},
    {6, Page("FES_NGA", 1, 0,
                Entry(1, "FESZ_QR", 1, 0, 0),
                Entry(4, "FEM_NO", 11, 1, -188),
                Entry(14, "FEM_YES", 11, 6, -138))},
    {7, Page("FES_NGA", 1, 0,
                Entry(1, "FEN_NGS", 1, 0, -299),
                Entry(5, "FEN_NGX", 11, 6, -224))},
    {8, Page("FES_LMI", 1, 0,
                Entry(1, "FESZ_QM", 1, 0, 0),
                Entry(4, "FEM_NO", 11, 1, -299),
                Entry(12, "FEM_YES", 11, 0, -224))},
    {9, Page("FET_LG", 1, 1,
                Entry(1, "BLANK", 1, 0, 0),
                Entry(13, "FEM_SL1", 1, 0, -299),
                Entry(13, "FEM_SL2", 2, 0, -224),
                Entry(13, "FEM_SL3", 3, 0, -149),
                Entry(13, "FEM_SL4", 4, 0, -74),
                Entry(13, "FEM_SL5", 5, 0, 1),
                Entry(13, "FEM_SL6", 6, 0, 76),
                Entry(13, "FEM_SL7", 7, 0, 151),
                Entry(13, "FEM_SL8", 8, 0, 226))},
    {10, Page("FES_DEL", 1, 2,
                Entry(1, "BLANK", 1, 0, 0),
                Entry(13, "FEM_SL1", 1, 0, -299),
                Entry(13, "FEM_SL2", 2, 0, -224),
                Entry(13, "FEM_SL3", 3, 0, -149),
                Entry(13, "FEM_SL4", 4, 0, -74),
                Entry(13, "FEM_SL5", 5, 0, 1),
                Entry(13, "FEM_SL6", 6, 0, 76),
                Entry(13, "FEM_SL7", 7, 0, 151),
                Entry(13, "FEM_SL8", 8, 0, 226))},
    {11, Page("FET_LG", 9, 0,
                Entry(1, "FESZ_QL", 1, 0, 0),
                Entry(4, "FEM_NO", 11, 9, -188),
                Entry(3, "FEM_YES", 11, 13, -138))},
    {12, Page("FES_DEL", 10, 0,
                Entry(1, "FESZ_QD", 1, 0, 0),
                Entry(4, "FEM_NO", 11, 10, -188),
                Entry(3, "FEM_YES", 11, 14, -138))},
    {13, Page("FET_LG", 9, 0)},
    {14, Page("FEH_DEL", 10, 0)},
    {15, Page("FES_DEL", 1, 0,
                Entry(1, "FES_DSC", 1, 0, 0),
                Entry(5, "FEM_OK", 11, 1, -188))},
    {16, Page("FET_SG", -1, 0,
                Entry(1, "BLANK", 1, 0, 0),
                Entry(18, "FEM_SL1", 1, 0, -299),
                Entry(18, "FEM_SL2", 2, 0, -224),
                Entry(18, "FEM_SL3", 3, 0, -149),
                Entry(18, "FEM_SL4", 4, 0, -74),
                Entry(18, "FEM_SL5", 5, 0, 1),
                Entry(18, "FEM_SL6", 6, 0, 76),
                Entry(18, "FEM_SL7", 7, 0, 151),
                Entry(18, "FEM_SL8", 8, 0, 226))},
    {17, Page("FET_SG", 16, 0,
                Entry(1, "FESZ_QZ", 1, 0, 0),
                Entry(4, "FEM_NO", 11, 16, -188),
                Entry(3, "FEM_YES", 11, 18, -138))},
    {18, Page("FET_SG", 16, 0)},
    {19, Page("FET_SG", 16, 0,
                Entry(1, "FES_SSC", 1, 0, 0),
                Entry(54, "FEM_OK", 11, 0, -188))},
    {20, Page("FET_SG", 42, 0,
                Entry(1, "BLANK", 1, 0, 0),
                Entry(5, "FEM_OK", 11, 0, -188))},
    {21, Page("FET_LG", 42, 0,
                Entry(1, "BLANK", 1, 0, 0),
                Entry(5, "FEM_OK", 11, 0, -188))},
    {22, Page("FET_SG", 1, 0,
                Entry(1, "BLANK", 1, 0, 0),
                Entry(5, "FEM_OK", 11, 16, -188))},
    {23, Page("FEH_DIS", 4, 6,
                Entry(1, "FED_RDP", 1, 0, 0),
                Entry(5, "FEM_NO", 11, 4, -188),
                Entry(57, "FEM_YES", 11, 4, -138))},
    {24, Page("FEH_AUD", 3, 5,
                Entry(1, "FED_RDP", 1, 0, 0),
                Entry(5, "FEM_NO", 11, 3, -188),
                Entry(57, "FEM_YES", 11, 3, -138))},
    {25, Page("FET_CTL", 36, 3,
                Entry(1, "FED_RDP", 1, 0, 0),
                Entry(5, "FEM_NO", 11, 36, -188),
                Entry(57, "FEM_YES", 11, 36, -138))},
    {26, Page("FEA_TIT", 3, 3,
                Entry(1, "FEA_SUB", 1, 0, 0),
                Entry(63, "FEA_MPM", 12, 26, -224),
                Entry(64, "FEA_AMS", 12, 26, -149),
                Entry(6, "FEA_SCN", 11, 26, -74))},
    {27, Page("BLANK", 0, 0)},
    {28, Page("FEH_LAN", 33, 4,
                Entry(37, "FEL_ENG", 11, 28, -299),
                Entry(38, "FEL_FRE", 11, 28, -224),
                Entry(39, "FEL_GER", 11, 28, -149),
                Entry(40, "FEL_ITA", 11, 28, -74),
                Entry(41, "FEL_SPA", 11, 28, 1))},
    {29, Page("FET_SG", 1, 0,
                Entry(1, "FED_LWR", 1, 0, 0),
                Entry(5, "FEC_OKK", 11, 16, -188))},
    {30, Page("FET_SG", 16, 0,
                Entry(1, "FEC_SVU", 1, 0, 0),
                Entry(5, "FEC_OKK", 11, 16, -188))},
    {31, Page("FET_LG", 16, 0,
                Entry(1, "FEC_SVU", 1, 0, 0))},
    {32, Page("FET_LG", 1, 0,
                Entry(1, "FEC_LUN", 1, 0, 0),
                Entry(2, "FEDS_TB", 2, 1, -188))},
    {33, Page("FET_OPT", 42, 2,
                Entry(5, "FEO_CON", 11, 36, -299),
                Entry(5, "FEH_LOA", 11, 44, -224),
                Entry(5, "FEO_DIS", 11, 4, -149),
                Entry(5, "FEO_AUD", 11, 3, -74),
                Entry(5, "FEO_LAN", 11, 28, 1))},
    {34, Page("FEM_MM", -1, 0,
                Entry(5, "FEP_STG", 11, 1, -299),
                Entry(5, "FEP_OPT", 11, 33, -224),
                Entry(5, "FEP_QUI", 11, 35, -149))},
    {35, Page("FET_QG", 42, 6,
                Entry(1, "FEQ_SRE", 1, 0, 0),
                Entry(55, "FEM_NO", 11, 42, -188),
                Entry(53, "FEM_YES", 11, 42, -138))},
    {36, Page("FET_CTL", 33, 0,
                Entry(58, "FEC_CFG", 12, 36, -299),
                Entry(5, "FEC_RED", 11, 37, -224),
                Entry(7, "FEC_CFG", 10, 36, -149),
                Entry(5, "FET_DEF", 11, 25, 263))},
    {37, Page("FET_CTL", 36, 1,
                Entry(8, "FET_CFT", 11, 38, -299),
                Entry(9, "FET_CCR", 11, 38, -224))},
    {38, Page("FET_CTL", 37, 0)},
    {39, Page("FEC_MOU", 36, 2,
                Entry(62, "FEC_MSH", 12, 39, -299),
                Entry(46, "FEC_IVV", 12, 39, -224),
                Entry(59, "FET_MST", 12, 39, -149),
                Entry(60, "FET_MFL", 12, 39, -74))},
    {40, Page("FET_CTL", 36, 2,
                Entry(47, "FEJ_INX", 12, 40, -299, 2),
                Entry(48, "FEJ_INY", 12, 40, -224, 2),
                Entry(51, "FEJ_INA", 12, 40, -149, 2),
                Entry(49, "FEJ_RNX", 12, 40, -74, 2),
                Entry(50, "FEJ_RNY", 12, 40, 1, 2),
                Entry(52, "FEJ_RNA", 12, 40, 76, 2))},
    {41, Page("FET_PAU", -1, 0,
                Entry(54, "FEP_RES", 11, 0, -299),
                Entry(5, "FEH_MAP", 11, 5, -224),
                Entry(5, "FEP_OPT", 11, 33, -149),
                Entry(5, "FEP_STA", 11, 0, -74),
                Entry(5, "FEP_BRI", 11, 2, 1),
                Entry(5, "FEP_STG", 11, 1, 76),
                Entry(5, "FEP_QUI", 11, 35, 151))},
    {42, Page("", 0, 0)},
    {43, Page("", 0, 0)},
    {44, Page("FEH_LOA", 33, 1,
                Entry(35, "FED_HUD", 12, 4, -299),
                Entry(24, "FEM_FRM", 12, 27, -224),
                Entry(65, "FED_GLS", 12, 4, -149),
                Entry(100, "FEN_NET", 11, 0, -74))},
});

// x and the two spare bytes are zero in every entry; only page 40 aligns its
// entries (2); an entry without a key is all zero.
constexpr bool EntriesWellFormed() {
  for (int p = 0; p < kMenuPageCount; ++p) {
    for (const MenuEntry& entry : kPages.page[p].entries) {
      if (entry.x != 0 || entry.zero11 != 0 || entry.zero17 != 0) return false;
      if (entry.align != (p == 40 && entry.key[0] != 0 ? 2 : 0)) return false;
      if (entry.key[0] == 0 && (entry.action != 0 || entry.type != 0 || entry.targetPage != 0 || entry.y != 0)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EntriesWellFormed(), "the fixed fields of the entries");
static_assert(kPages.page[44].entries[3].action == 100 && kPages.page[33].entries[1].targetPage == 44,
              "page 44 is reached from the options page and its last entry does nothing");
static_assert(kPages.page[42].title[0] == 0 && kPages.page[43].title[0] == 0, "pages 42 and 43 are empty");

}  // namespace

// A copy of the constants, initialised by the compiler.
MenuPage MenuPageTable[kMenuPageCount] = {
    kPages.page[0], kPages.page[1], kPages.page[2], kPages.page[3], kPages.page[4], kPages.page[5],
    kPages.page[6], kPages.page[7], kPages.page[8], kPages.page[9], kPages.page[10], kPages.page[11],
    kPages.page[12], kPages.page[13], kPages.page[14], kPages.page[15], kPages.page[16], kPages.page[17],
    kPages.page[18], kPages.page[19], kPages.page[20], kPages.page[21], kPages.page[22], kPages.page[23],
    kPages.page[24], kPages.page[25], kPages.page[26], kPages.page[27], kPages.page[28], kPages.page[29],
    kPages.page[30], kPages.page[31], kPages.page[32], kPages.page[33], kPages.page[34], kPages.page[35],
    kPages.page[36], kPages.page[37], kPages.page[38], kPages.page[39], kPages.page[40], kPages.page[41],
    kPages.page[42], kPages.page[43], kPages.page[44]};

std::int32_t SaveSlotStatus[kSaveSlotStatusCount];

}  // namespace frontend
