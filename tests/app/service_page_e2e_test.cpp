// The service's status page in a real browser (Debian's Chromium, headless): it follows the title by itself.

#include "support/headless_chromium.h"
#include "support/service_station.h"

#include <QElapsedTimer>
#include <QFile>

using namespace testsupport;

namespace {

class ServicePageE2eTest : public ServiceStation {};

TEST_F(ServicePageE2eTest, ThePageShowsANewTitleWithoutAReload) {
    if (HeadlessChromium::executable().isEmpty()) GTEST_SKIP() << "chromium is not installed";
    writeSettings();
    ServiceRun run(dir);
    const QString base = startWithStatus(run);
    ASSERT_FALSE(base.isEmpty()) << run.errors().constData();
    HeadlessChromium browser;
    ASSERT_TRUE(browser.open(base + "/"));
    const auto shownTitle = [&] { return browser.evaluate("document.getElementById('title').textContent"); };
    ASSERT_TRUE(waitUntil([&] { return shownTitle() == "HELLO WORLD"; }, 30000))
        << shownTitle().toString().toStdString();
    // A mark that a reload of the page would wipe out.
    browser.evaluate("window.sameDocument = 42");

    writeTitle("Next song");
    ASSERT_TRUE(titleIs("NEXT SONG"));
    QElapsedTimer sinceOnAir;
    sinceOnAir.start();
    EXPECT_TRUE(waitUntil([&] { return shownTitle() == "NEXT SONG"; }, 30000));
    // The speed goal (within a second) is the page's half-second poll; the figure is printed, not asserted.
    std::printf("page showed the title %lld ms after it reached the encoder\n", sinceOnAir.elapsed());
    EXPECT_EQ(browser.evaluate("window.sameDocument"), 42);
    EXPECT_EQ(browser.evaluate("document.getElementById('link').textContent"), QString::fromUtf8("connectée"));
    QFile shot(dir.filePath("page.png"));
    ASSERT_TRUE(shot.open(QIODevice::WriteOnly));
    const QByteArray png = browser.screenshot();
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    shot.write(png);
    // Kept for a person to look at when asked.
    if (qEnvironmentVariableIsSet("ONDALINE_KEEP_SCREENSHOT"))
        QFile::copy(shot.fileName(), qEnvironmentVariable("ONDALINE_KEEP_SCREENSHOT"));
}

} // namespace
