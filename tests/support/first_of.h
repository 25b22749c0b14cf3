#pragma once
// The first element of a list, or nothing: a check such as EXPECT_EQ(firstOf(list), expected) fails with a
// message when a fault leaves the list empty, where list.front() would crash the whole test program.

#include <optional>
#include <utility>

namespace testsupport {

template <typename List> auto firstOf(const List& list) -> std::optional<std::decay_t<decltype(*list.begin())>> {
    if (list.begin() == list.end()) return std::nullopt;
    return *list.begin();
}

} // namespace testsupport
