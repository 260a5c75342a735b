#pragma once

// Whole-file replacement that a reader, another writer or a crash can never catch half done.

#include <chrono>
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

/// The file that a write of `path` replaces: `path` itself or, when it is a symbolic link, the
/// end of its chain of links, each relative link read from its own folder. The end need not
/// exist: a dangling link names the file to create. Sets `error` (ELOOP) past 40 links, where
/// opening `path` fails too.
std::filesystem::path replacedFile(const std::filesystem::path& path, std::error_code& error);

/// Replaces `target` with `contents`: writes a temporary file beside the replaced file (see
/// `replacedFile`, so that links to it stay links), syncs it and renames it over that file,
/// then syncs the folder. At every moment the file is either the old one (or absent) or the
/// complete new one. The new file keeps the old one's permission bits; a file made afresh is
/// its owner's only (0600). `beforeStep` is called before each step (tests stop the process
/// there). Returns the first error; on an error before the rename the temporary file is
/// removed and the target is untouched.
std::error_code writeFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                    const std::function<void(WriteStep)>& beforeStep = {});

/// How long a temporary file of `writeFileAtomically` must have been left unchanged before
/// `removeLeftoverTemporaries` takes it for the leftover of a writer that died: a write lasts
/// milliseconds, and a minute leaves room for one slowed down by a loaded machine. A writer
/// stopped for longer finds its file gone at the rename and fails with an error, the target
/// untouched.
inline constexpr std::chrono::minutes leftoverAge{1};

/// Removes what writes of `target` left behind when their process died before the rename:
/// regular files beside the replaced file named exactly as `writeFileAtomically` names its
/// temporary files, last modified more than `leftoverAge` ago. Younger ones may belong to a
/// write under way in another process, and files of any other name are not ours.
void removeLeftoverTemporaries(const std::filesystem::path& target);

}  // namespace quillmark
