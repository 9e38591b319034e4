// Median, 95th percentile and maximum of a list of per-frame figures.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

struct Spread {
  double median = 0, p95 = 0, max = 0;
};

inline Spread spreadOf(std::vector<double> values) {
  Spread spread;
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  spread.median = values[values.size() / 2];
  spread.p95 = values[std::min(values.size() - 1, size_t(double(values.size()) * 0.95))];
  spread.max = values.back();
  return spread;
}

}  // namespace bench
