// A goal's verdict as the benchmarks print it. The smallest size only shows that a benchmark runs: its figures back
// no verdict.
#pragma once

namespace bench {

inline const char* Verdict(bool met, bool smallest) {
    return smallest ? "no verdict at the smallest size" : met ? "met" : "MISSED";
}

}  // namespace bench
