#pragma once

// Whole-file replacement that a reader, another writer or a crash can never catch half done.

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace quillmark {

/// The steps of `writeFileAtomically`, in order.
enum class WriteStep {
    createTemporary,  ///< a new file beside the target
    writeContents,
    syncContents,   ///< fsync and close the new file
    replaceTarget,  ///< rename the new file over the target
    syncDirectory,  ///< fsync the folder, so the rename itself survives a power loss
};

/// Replaces `target` with `contents`: writes a temporary file in the same folder, syncs it
/// and renames it over the target, then syncs the folder. At every moment the target is
/// either the old file (or absent) or the complete new one. `beforeStep` is called before each
/// step (tests stop the process there). Returns the first error; on an error before the
/// rename the temporary file is removed and the target is untouched.
std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                    const std::function<void(WriteStep)>& beforeStep = {});

}  // namespace quillmark
