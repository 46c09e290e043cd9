// Test main: a QApplication on the offscreen platform, so that drawing, threads with Synchronize and
// the windows can be tested without a display.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#ifdef ORBI_TSAN
// The ThreadSanitizer build. Qt is not built for the sanitizer, so the memory work of its own code
// (its thread pool, its event queue) is left out; and some tests start the batch renderer while
// threads of theirs run. TSAN_OPTIONS adds to these.
extern "C" const char* __tsan_default_options() {
    return "ignore_noninstrumented_modules=1 die_after_fork=0";
}
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
