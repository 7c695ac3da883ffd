#pragma once
// Temporary files beside the file they will become: FILE.XXXXXX (six letters or digits), held
// under an exclusive lock for as long as they are being written. A process that is killed
// leaves its temporaries behind, but the operating system drops its locks, so a temporary
// nobody holds a lock on is known to be stale and can go.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Creates `file`.XXXXXX (mode 0600) and locks it. The descriptor, or -1 with errno set; the
// lock goes when the descriptor is closed.
int create_temporary(const std::string& file, std::string& temp_path);

// Removes the unlocked temporaries in `folder` whose name before ".XXXXXX" `ours` accepts.
// Only regular files directly in the folder count: links, folders and any other name are left
// alone. Returns the paths removed.
std::vector<std::string> remove_stale_temporaries(const std::filesystem::path& folder,
                                                  const std::function<bool(std::string_view)>& ours);

}  // namespace net
