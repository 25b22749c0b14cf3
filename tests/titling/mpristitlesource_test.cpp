// The MPRIS follower against a test player on a private session bus.

#include "titling/mpristitlesource.h"

#include "support/private_session_bus.h"
#include "support/test_mpris_player.h"
#include "support/wait.h"
#include "titling/titlesourcerecord.h"

#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

constexpr int kDeadlineMs = 10000;
const QString kName = "org.mpris.MediaPlayer2.testplayer";

class MprisTitleSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.available()) GTEST_SKIP() << bus_.why().toStdString();
        connection_ = std::make_unique<QDBusConnection>(bus_.connect());
        ASSERT_TRUE(connection_->isConnected());
        source_ = std::make_unique<MprisTitleSource>("mpris:" + kName.toUtf8(), *connection_);
        changes_ = std::make_unique<TitleSourceRecord>(*source_);
    }

    bool titleBecomes(const QByteArray& title) {
        return waitUntil([&] { return source_->read().exists && source_->read().title == title; }, kDeadlineMs);
    }

    testsupport::PrivateSessionBus bus_;
    std::unique_ptr<QDBusConnection> connection_;
    testsupport::TestMprisPlayer player_{bus_.address(), kName};
    std::unique_ptr<MprisTitleSource> source_;
    std::unique_ptr<TitleSourceRecord> changes_;
};

TEST(MprisTitleTest, ArtistsJoinedThenTheTitle) {
    const struct {
        QVariantMap metadata;
        QByteArray title;
        const char* trap;
    } rows[] = {
        {{{"xesam:title", "Song"}, {"xesam:artist", QStringList{"A", "B"}}}, "A, B - Song", "two artists"},
        {{{"xesam:title", "Song"}, {"xesam:artist", QStringList{"A"}}}, "A - Song", "one artist"},
        {{{"xesam:title", "Song"}}, "Song", "no artist: the title alone"},
        {{{"xesam:title", "Song"}, {"xesam:artist", QStringList{}}}, "Song", "an empty artist list"},
        {{{"xesam:artist", QStringList{"A"}}}, "", "no title: nothing"},
        {{{"xesam:title", QString::fromUtf8("No\xC3\xABl \xE2\x80\x93 live\nnext")}},
         "No\xEBl \x96 live",
         "Windows-1252, first line"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MprisTitleSource::titleFromMetadata(row.metadata), row.title) << row.trap;
}

TEST_F(MprisTitleSourceTest, FollowsTracksLeavesAndComesBack) {
    ASSERT_TRUE(player_.join());
    player_.setTrack({"Artist"}, "First");
    source_->start();
    ASSERT_TRUE(titleBecomes("Artist - First"));
    EXPECT_EQ(MprisTitleSource::playersOnBus(*connection_), QList<QByteArray>{"mpris:" + kName.toUtf8()});

    player_.setTrack({}, "Second");
    ASSERT_TRUE(titleBecomes("Second"));
    EXPECT_EQ(changes_->changes, 2);

    player_.setPlaybackStatus("Stopped");
    player_.setTrack({}, "Second");
    player_.setTrack({}, "");
    ASSERT_TRUE(waitUntil([&] { return !source_->failure().isEmpty(); }, kDeadlineMs));
    EXPECT_EQ(source_->read().title, "Second") << "an empty title keeps the last one";
    EXPECT_EQ(changes_->changes, 2) << "a stop and the same title again change nothing";

    player_.leave();
    ASSERT_TRUE(waitUntil([&] { return source_->failure().startsWith("Lecteur absent"); }, kDeadlineMs));
    EXPECT_EQ(source_->read().title, "Second");

    ASSERT_TRUE(player_.join());
    player_.setTrack({"Back"}, "Third");
    ASSERT_TRUE(titleBecomes("Back - Third"));
    EXPECT_TRUE(source_->failure().isEmpty());
}

TEST_F(MprisTitleSourceTest, APlayerThatComesLaterIsFollowed) {
    source_->start();
    ASSERT_TRUE(waitUntil([&] { return !source_->failure().isEmpty(); }, kDeadlineMs));
    EXPECT_FALSE(source_->read().exists);
    ASSERT_TRUE(player_.join());
    player_.setTrack({}, "Late");
    ASSERT_TRUE(titleBecomes("Late"));
}

TEST_F(MprisTitleSourceTest, AFloodOfSignalsIsMergedIntoFewChanges) {
    ASSERT_TRUE(player_.join());
    player_.setTrack({}, "Start");
    source_->start();
    ASSERT_TRUE(titleBecomes("Start"));
    for (int i = 0; i < 2000; ++i)
        player_.setTrack({}, "Flood " + QString::number(i));
    ASSERT_TRUE(titleBecomes("Flood 1999"));
    // The flood is sent faster than one merge delay per signal: far fewer looks than signals.
    EXPECT_LT(changes_->changes, 200);
}

} // namespace
