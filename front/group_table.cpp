// The labels of a grouping field.
#include "front/group_table.h"

#include <algorithm>
#include <cstring>

#include "front/front_text.h"
#include "toolkit/numbers.h"

namespace front {
// Normalises grouping text and looks it up among the labels kept so far. A label is expected to
// come through groupLabel before add, because find upper-cases and trims only the text it is
// given. Labels, their numeric values and their packed words lie in three parallel vectors that
// add, clear and sort change together. Sorting moves labels, so an index from an earlier find must
// be translated through the returned order.
std::string groupLabel(std::string_view raw) { return upperCase(trimRight(raw)); }

namespace {

// Up to 16 bytes of text as two words, zeros after its end, for comparing at once.
GroupMatcher::Packed packed(const char* text, std::size_t size) {
  GroupMatcher::Packed words{0, 0};
  // The size must not exceed 16, the room in the two words.
  std::memcpy(words.data(), text, size);
  return words;
}

}  // namespace

int GroupMatcher::find(std::string_view raw) const {
  if (numeric_) {
    const double value = toolkit::numericValue(raw);
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (values_[i] == value) return static_cast<int>(i);
    }
    return -1;
  }
  const std::string_view text = trimRight(raw);
  // Upper-cased once (fields are at most 255 bytes), then compared whole with each label: a
  // short one as two words.
  char upper[256];
  if (text.size() > sizeof upper) {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      if (toolkit::sameUpperCase(text, labels_[i])) return static_cast<int>(i);
    }
    return -1;
  }
  for (std::size_t i = 0; i < text.size(); ++i) upper[i] = upperCase(text[i]);
  if (text.size() <= sizeof(Packed)) {
    const Packed words = packed(upper, text.size());
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      // The size is compared too, since zero padding alone cannot tell an empty text from a long
      // label, whose packed words are zeros.
      if (packed_[i] == words && labels_[i].size() == text.size()) return static_cast<int>(i);
    }
    return -1;
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i].size() == text.size() && std::memcmp(labels_[i].data(), upper, text.size()) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void GroupMatcher::add(std::string label) {
  values_.push_back(toolkit::numericValue(label));
  // Packed before the move on the next line empties the label.
  packed_.push_back(label.size() <= sizeof(Packed) ? packed(label.data(), label.size()) : Packed{0, 0});
  labels_.push_back(std::move(label));
}

void GroupMatcher::clear() {
  labels_.clear();
  values_.clear();
  packed_.clear();
}

std::vector<std::size_t> GroupMatcher::sort() {
  std::vector<std::size_t> order(labels_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted rather than labels, so one order rearranges all three vectors: "B", "A"
  // gives order 1, 0. Equal labels keep their order of arrival.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return numeric_ ? values_[a] < values_[b] : labels_[a] < labels_[b];
  });
  std::vector<std::string> labels;
  std::vector<double> values;
  std::vector<Packed> words;
  for (std::size_t i : order) {
    labels.push_back(std::move(labels_[i]));
    values.push_back(values_[i]);
    words.push_back(packed_[i]);
  }
  labels_ = std::move(labels);
  values_ = std::move(values);
  packed_ = std::move(words);
  return order;
}

}  // namespace front
