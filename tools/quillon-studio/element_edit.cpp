/*
 * Turns a pointer drag or a scaling factor on a HUD element into new values for its settings keys,
 * written through the Editor as one step. Begin collects the numbers the gesture may touch, with
 * their starting values, and opens the step; MoveBy or ScaleBy, whichever fits the kind, may then
 * run repeatedly until End closes it. Each update starts from the values held at Begin, so callers
 * pass the whole travel or factor since then, and rounding does not add up.
 */
#include "element_edit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "config/float_text.h"
#include "config/hud_settings.h"
#include "config/layout_keys.h"
#include "core/numeric.h"
#include "outline_keys.h"

namespace studio {
namespace {

using check::From;
using check::Role;

// What the plug-in reads for one number of a float or pair key.
float ReadNumber(const config::HudSettingsRecord& record, const config::SettingField& field, int component) {
  // The field's byte offset leads straight into the record. Any kind but Pair is read as a single
  // float and ignores component, so the field must really be one of the two.
  const char* at = reinterpret_cast<const char*>(&record) + field.offset;
  if (field.kind == config::SettingKind::Pair) {
    const auto* pair = reinterpret_cast<const config::Pair*>(at);
    return component == 0 ? pair->x : pair->y;
  }
  return *reinterpret_cast<const float*>(at);
}

// Units per unit of pointer travel towards the right or the bottom.
float Towards(From from, bool radarTop) {
  switch (from) {
    case From::Left:
    case From::Top: return 1.0f;
    case From::Right:
    case From::Bottom: return -1.0f;
    case From::RadarTop: return radarTop ? 1.0f : -1.0f;
    case From::None:
    case From::Length: break;
  }
  return 0.0f;
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3; the truncation then has no fraction
// left to cut.
float Rounded(float value) { return static_cast<float>(core::TruncateToInt32(std::round(value))); }

}  // namespace

// The shorter side counts as 900 units: at 1920 x 1080 a unit is 1.2 pixels. MoveBy divides by
// this, so both sides must be above zero.
float PixelsPerUnit(int width, int height) { return static_cast<float>(std::min(width, height)) / 900.0f; }

bool ElementGesture::Begin(Editor& editor, std::string_view id, Kind kind) {
  // A gesture still open is closed first, so that each BeginStep gets its EndStep even if the
  // caller starts anew.
  End();
  numbers_.clear();
  const preview::OutlineElement* element = preview::FindOutlineElement(id);
  if (element == nullptr) return false;
  const config::HudSettingsRecord& read = editor.Settings().values;
  for (std::string_view entry : element->keys) {
    if (entry.empty()) continue;
    const std::size_t colon = entry.find(':');
    const std::string_view key = entry.substr(0, colon);
    const std::string_view only = colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
    const check::LayoutKey* layout = check::FindLayoutKey(key);
    const std::optional<Key> setting = FindKey(key);
    if (layout == nullptr || !setting || setting->file != File::Settings) continue;
    const config::SettingField& field = config::kHudSettingFields[setting->index];
    const bool pair = field.kind == config::SettingKind::Pair;
    for (const bool vertical : {false, true}) {
      const From from = vertical ? layout->y : layout->x;
      if (from == From::None || only == (vertical ? "x" : "y")) continue;
      // A plain float has only component 0, even when its number counts vertically; only a pair
      // keeps y in component 1.
      const int component = pair && vertical ? 1 : 0;
      GestureNumber number{std::string(key), component, ReadNumber(read, field, component), 0.0f, vertical, false};
      if (kind == Kind::Move && layout->role == Role::Position) {
        // The sign is fixed for the whole gesture, with RADAR_TOP as it stood at Begin.
        number.sign = Towards(from, read.RADAR_TOP);
      } else if (kind == Kind::Scale && (layout->role == Role::Size || layout->role == Role::HalfSize ||
                                         layout->role == Role::Spacing || layout->role == Role::TextScale)) {
        number.whole = layout->role != Role::TextScale;
      } else {
        // Offsets and borders fall through here for both kinds, so neither gesture changes them.
        continue;
      }
      numbers_.push_back(number);
    }
  }
  // Leaves before BeginStep, so an element with nothing to move or scale opens no step, and
  // editor_ stays null.
  if (numbers_.empty()) return false;
  editor_ = &editor;
  kind_ = kind;
  editor.BeginStep();
  return true;
}

EditStatus ElementGesture::Write(const GestureNumber& number, float value) {
  char text[32];
  return editor_->SetNumber(number.key, number.component,
                            std::string_view(text, static_cast<std::size_t>(config::FloatText(text, text + sizeof text, value) - text)));
}

EditStatus ElementGesture::MoveBy(float dx, float dy, int width, int height) {
  if (editor_ == nullptr || kind_ != Kind::Move) return EditStatus::BadValue;
  const float unit = PixelsPerUnit(width, height);
  // Only the travel is rounded, so a fraction in the starting value survives. At 1.2 pixels per
  // unit, 24 pixels to the right are 20 units; an x of 32 from the right edge becomes 12.
  const float units[2] = {Rounded(dx / unit), Rounded(dy / unit)};
  EditStatus outcome = EditStatus::Unchanged;
  for (const GestureNumber& number : numbers_) {
    const EditStatus status = Write(number, number.start + number.sign * units[number.vertical ? 1 : 0]);
    if (status == EditStatus::Changed && outcome == EditStatus::Unchanged) outcome = status;
    // A failure replaces Changed and is not overwritten by a later Changed, yet the remaining
    // numbers are still written.
    if (status != EditStatus::Changed && status != EditStatus::Unchanged) outcome = status;
  }
  return outcome;
}

EditStatus ElementGesture::ScaleBy(float factor) {
  // Written as a negated comparison so that NaN is refused along with zero and negative factors.
  if (editor_ == nullptr || kind_ != Kind::Scale || !(factor > 0.0f)) return EditStatus::BadValue;
  EditStatus outcome = EditStatus::Unchanged;
  for (const GestureNumber& number : numbers_) {
    // Whole units, or hundredths of a text scale; never down to nothing.
    const float steps = number.whole ? 1.0f : 100.0f;  // per unit
    // A width of 40 scaled by 1.26 gives 50.4 and is written as 50; a text scale of 0.5 scaled by
    // 1.5 gives 75 hundredths, 0.75.
    float value = Rounded(number.start * factor * steps) / steps;
    // A width of 3 scaled by 0.1 rounds to 0 and is lifted to 1. Negative numbers stop at minus
    // one step in the same way, so the sign is kept and the element can be scaled up again; a
    // start of 0 stays 0.
    if (number.start > 0.0f) value = std::max(value, 1.0f / steps);
    if (number.start < 0.0f) value = std::min(value, -1.0f / steps);
    const EditStatus status = Write(number, value);
    if (status == EditStatus::Changed && outcome == EditStatus::Unchanged) outcome = status;
    if (status != EditStatus::Changed && status != EditStatus::Unchanged) outcome = status;
  }
  return outcome;
}

void ElementGesture::End() {
  // Does nothing when no step is open, which lets Begin call it every time.
  if (editor_ != nullptr) editor_->EndStep();
  editor_ = nullptr;
}

std::vector<std::string> ElementKeyLines(std::string_view id) {
  std::vector<std::string> lines;
  if (const preview::OutlineElement* element = preview::FindOutlineElement(id)) {
    for (std::string_view key : element->keys) {
      // Unused slots are skipped, as OutlineKeyLine would make a line without a name of them. An
      // unknown id gives an empty list.
      if (!key.empty()) lines.push_back(preview::OutlineKeyLine(key));
    }
  }
  return lines;
}

}  // namespace studio
