// Any bytes read as the folder's lock file, which may come from anywhere (copied with the
// folder, unpacked from an archive): the reader never fails, takes no more than its limit, and
// what it takes is what the program would write for it, read back the same.
#include <string>
#include <string_view>

#include "platform/disk/folder_lock.h"
#include "support/fuzz_program.h"

using namespace pb;

namespace {

bool SameContent(const platform::LockContent& a, const platform::LockContent& b) {
  return a.ended == b.ended && a.whole == b.whole && a.rescues == b.rescues;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  const platform::LockContent content = platform::ParseLockFile(bytes);
  for (const platform::RescueEntry& entry : content.rescues) {
    if (!(!entry.name.empty())) fuzz::Violated("an entry without a name");
    if (!(entry.name.find('\0') == std::string::npos)) fuzz::Violated("a NUL in an entry's name");
    if (!(entry.name.find("\r\n") == std::string::npos))
      fuzz::Violated("a line end in an entry's name");
  }
  // Past the limit nothing more is read.
  if (bytes.size() > platform::kMostLockFileRead)
    if (!(SameContent(content,
                      platform::ParseLockFile(bytes.substr(0, platform::kMostLockFileRead)))))
      fuzz::Violated("read past the limit");
  const std::string written = platform::FormatLockFile(content);
  if (written.size() <= platform::kMostLockFileRead)
    if (!(SameContent(platform::ParseLockFile(written), content)))
      fuzz::Violated("what the program writes for it reads back otherwise");
  return 0;
}
