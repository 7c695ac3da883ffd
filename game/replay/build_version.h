#pragma once
// The program's version: its release number and the commit it was built from. Replays play
// back bit for bit only on the build that recorded them, so they carry it.
namespace replay {

const char* build_version();

}  // namespace replay
