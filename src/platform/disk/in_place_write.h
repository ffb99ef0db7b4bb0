#pragma once
#include <string>

namespace pb::platform {

enum class WriteResult { Done, Failed, FailedInPlace /* cut until its kept copy is put back */ };

// New content written over a file's old bytes, for a file that must stay the file it is (it
// has several names, or its folder takes no new file). Its old bytes are first kept whole in a
// copy on the disk (see temporary_files.h), which goes only once the new bytes are on the disk
// too; a write that fails half-way puts them back at once. Killed at any moment, the file has
// its old or its new bytes again once RecoverInterruptedWrites has put the copy back.
// `content` names the complete new content; `reason` gets errno on failure, `kept` the copy
// left behind by FailedInPlace.
WriteResult WriteOverInPlace(const std::string& target, const std::string& content, int& reason,
                             std::string& kept);

// The content written straight to a device (a printer, the null device): nothing to keep.
WriteResult WriteToDevice(const std::string& target, const std::string& content, int& reason);

// A kept copy put back over the file it was made of, on the disk, and then removed. False, and
// the copy left alone, when its writer still holds its lock (it is still writing), it is not
// whole or not the user's own, or the file at its name is no longer the file it was made of.
bool PutBackKeptCopy(const std::string& kept);

}  // namespace pb::platform
