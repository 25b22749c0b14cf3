#pragma once
// Helpers for table-driven tests whose rows carry a `name`: rowName names each generated test after its row,
// and operator<< prints a row by its name in listings instead of its raw bytes. Bring the printer into the
// rows' namespace with `using testsupport::operator<<;`.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testsupport {

template <class Row> std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

template <class Row>
requires requires(const Row& row) {
    row.name;
}
std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.name;
}

} // namespace testsupport
