#include "storage/TagRecordTable.h"

namespace {

const TagRecordRow kRows[] = {
    {"IOUNIT"},
};

}  // namespace

std::span<const TagRecordRow> TagRecordRows() { return kRows; }
