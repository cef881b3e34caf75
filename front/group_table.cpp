// The labels of a grouping field.
#include "front/group_table.h"

#include <algorithm>
#include <cstring>

#include "front/front_text.h"
#include "toolkit/numbers.h"

namespace front {
namespace {

bool sameUpperCase(std::string_view text, const std::string& label) {
  if (text.size() != label.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (upperCase(text[i]) != label[i]) return false;
  }
  return true;
}

}  // namespace

std::string groupLabel(std::string_view raw) { return upperCase(trimRight(raw)); }

int GroupMatcher::find(std::string_view raw) const {
  if (numeric_) {
    const double value = toolkit::numericValue(raw);
    for (std::size_t i = 0; i < values_.size(); ++i) {
      if (values_[i] == value) return static_cast<int>(i);
    }
    return -1;
  }
  const std::string_view text = trimRight(raw);
  // Upper-cased once (fields are at most 255 bytes), then compared whole with each label.
  char upper[256];
  if (text.size() <= sizeof upper) {
    for (std::size_t i = 0; i < text.size(); ++i) upper[i] = upperCase(text[i]);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
      if (labels_[i].size() == text.size() && std::memcmp(labels_[i].data(), upper, text.size()) == 0) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    if (sameUpperCase(text, labels_[i])) return static_cast<int>(i);
  }
  return -1;
}

void GroupMatcher::add(std::string label) {
  values_.push_back(toolkit::numericValue(label));
  labels_.push_back(std::move(label));
}

void GroupMatcher::clear() {
  labels_.clear();
  values_.clear();
}

std::vector<std::size_t> GroupMatcher::sort() {
  std::vector<std::size_t> order(labels_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return numeric_ ? values_[a] < values_[b] : labels_[a] < labels_[b];
  });
  std::vector<std::string> labels;
  std::vector<double> values;
  for (std::size_t i : order) {
    labels.push_back(std::move(labels_[i]));
    values.push_back(values_[i]);
  }
  labels_ = std::move(labels);
  values_ = std::move(values);
  return order;
}

}  // namespace front
