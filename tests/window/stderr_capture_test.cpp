// What sound drivers print while they are tried is kept for the log, whichever way they write
// to standard error, and standard error is the terminal again afterwards.
#include "platform/audio/stderr_capture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

// Which file standard error is, to see that it is the same one afterwards.
std::pair<dev_t, ino_t> stderr_file() {
  struct stat st {};
  EXPECT_EQ(::fstat(STDERR_FILENO, &st), 0);
  return {st.st_dev, st.st_ino};
}

TEST(StderrCapture, KeepsWhatIsPrintedAndPutsStandardErrorBack) {
  const auto before = stderr_file();
  std::string said = audio::capture_stderr([] {
    std::fprintf(stderr, "ALSA lib pcm.c:2666: Unknown PCM default\n");
    ASSERT_EQ(::write(STDERR_FILENO, "couldn't open play stream\n", 26), 26);
    std::cerr << "through the stream\n";
    std::fputs("left unterminated", stderr);
  });
  EXPECT_EQ(said,
            "ALSA lib pcm.c:2666: Unknown PCM default\ncouldn't open play stream\nthrough the stream\n"
            "left unterminated");
  EXPECT_EQ(stderr_file(), before);
  EXPECT_EQ(audio::capture_stderr([] {}), "");

  // A failure inside gives standard error back too.
  EXPECT_THROW(audio::capture_stderr([] {
                 std::fprintf(stderr, "half a line");
                 throw std::runtime_error("driver gave up");
               }),
               std::runtime_error);
  EXPECT_EQ(stderr_file(), before);
}

}  // namespace
