#pragma once
// Adding index tags to those a table stores in its header.
#include <filesystem>
#include <vector>

#include "platform/dbf/index.h"

namespace vardes::dbf {

// Adds to a closed table the tags among `tags` whose names it does not store yet,
// rewriting the file atomically; rows, the memo file and the stored tags stay as
// they are. False (and nothing written) when every name was already stored.
// Throws Error naming the file when it is missing, damaged, open or in use, or
// when a tag does not fit its fields.
bool addStoredTags(const std::filesystem::path& file, const std::vector<TagDef>& tags);

}  // namespace vardes::dbf
