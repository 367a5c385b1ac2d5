#pragma once
// Counts heap allocations made through operator new in a test program that uses it (linking this
// file replaces the global operator new with a counting one).
#include <cstdint>

namespace MuvraTest {

uint64_t AllocationCount();
// The largest single allocation (bytes asked for) since the last reset.
uint64_t LargestAllocation();
void ResetLargestAllocation();

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    uint64_t count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace MuvraTest
