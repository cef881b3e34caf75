// The labels of a grouping field, and how a record's grouping text finds its label: for a
// numeric field by value, for any other field by the upper-cased text without trailing
// blanks. Lookups do not allocate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace front {

// A group label as the swap file keeps it: upper case, trailing blanks removed.
std::string groupLabel(std::string_view raw);

class GroupMatcher {
 public:
  using Packed = std::array<std::uint64_t, 2>;   // a label of up to 16 bytes, for comparing at once

  explicit GroupMatcher(bool numeric = false) : numeric_(numeric) {}

  // The 0-based index of the label that matches the raw field text, or -1.
  int find(std::string_view raw) const;
  void add(std::string label);
  void clear();

  std::size_t size() const { return labels_.size(); }
  const std::vector<std::string>& labels() const { return labels_; }

  // Ascending: numeric labels by value, others by their character codes. Returns where each
  // label stood before: the label now at k was at order[k].
  std::vector<std::size_t> sort();

 private:
  bool numeric_;
  std::vector<std::string> labels_;
  std::vector<double> values_;   // numericValue of each label
  std::vector<Packed> packed_;   // each label packed (zeros for one longer than 16 bytes)
};

}  // namespace front
