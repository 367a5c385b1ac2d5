// The audio offset's preference, the calibration's arithmetic and the calibration popup's save.
#include "meta/settings/AudioOffset.h"

#include <gtest/gtest.h>

#include "TemporaryPrefs.h"
#include "meta/settings/OffsetCalibration.h"
#include "meta/settings/OffsetCalibrationController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"

namespace MuvraTest {
namespace {

using Platform::PlayerPrefs;
using Vantu::Keyfall::AudioOffset;
using Vantu::Keyfall::OffsetCalibration;
using Vantu::Keyfall::OffsetCalibrationController;

// The tests on this fixture use the preference and the popup inside a headless world, while the
// median and lead-in tests feed tap times straight into OffsetCalibration. Tap times become lags
// behind the beat, the lags become a proposed offset in milliseconds, and the popup hands that to
// AudioOffset, which keeps it as a preference. The last test follows that whole path, frame by
// frame.
class Offset : public HeadlessTest {
protected:
    TemporaryPrefs prefs;
};

TEST_F(Offset, IsSavedUnderItsKeyAndReadBack) {
    EXPECT_EQ(AudioOffset::Get(), 0);
    EXPECT_EQ(AudioOffset::Set(35), 35);
    // The default of -1 differs from 35, so a value saved under another key would fail here.
    EXPECT_EQ(PlayerPrefs::GetInt("AudioOffsetMs", -1), 35);
    EXPECT_EQ(AudioOffset::Get(), 35);
    AudioOffset::Set(-20);
    EXPECT_EQ(AudioOffset::Get(), -20);
}

TEST_F(Offset, StaysWithinAThirdOfASecond) {
    // Set returns the value it kept, not the one asked for: 900 comes back as MAX_MS.
    EXPECT_EQ(AudioOffset::Set(900), AudioOffset::MAX_MS);
    // Written past Set, so only the limit applied in Get can bring -5000 up to MIN_MS.
    PlayerPrefs::SetInt(AudioOffset::PREFERENCE, -5000);  // a hand-edited preference
    EXPECT_EQ(AudioOffset::Get(), AudioOffset::MIN_MS);
}

struct TapCase {
    const char* name;
    std::vector<double> lags;  // seconds after each beat from the fifth on
    int proposed;
};
class CalibrationMedian : public testing::TestWithParam<TapCase> {};

TEST_P(CalibrationMedian, ProposesTheMedianLag) {
    OffsetCalibration calibration(0.5);
    int beat = OffsetCalibration::LEAD_IN_BEATS;
    // With four lead-in beats the first counted beat falls at 4 * 0.5 = 2.0 s, so a lag of 0.04 is
    // a tap at 2.04 s.
    for (double lag : GetParam().lags) calibration.Tap(beat++ * 0.5 + lag);
    ASSERT_TRUE(calibration.ProposedOffsetMs().has_value());
    EXPECT_EQ(*calibration.ProposedOffsetMs(), GetParam().proposed);
}

// The stray case sorts to 29, 30, 30, 31, 200 ms: the median is 30, where a mean would give 64.
// The even case takes (20 + 30) / 2 = 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationMedian,
    testing::Values(TapCase{"steady late taps", {0.04, 0.04, 0.04, 0.04}, 40},
                    TapCase{"a stray tap does not move it", {0.03, 0.031, 0.2, 0.029, 0.03}, 30},
                    TapCase{"early taps give a negative offset", {-0.02, -0.025, -0.03}, -25},
                    TapCase{"an even count takes the middle two", {0.01, 0.02, 0.03, 0.05}, 25}),
    NameField{});

TEST(Calibration, IgnoresTapsWhileThePlayerFindsTheBeat) {
    OffsetCalibration calibration(0.5);
    calibration.Tap(0.1);
    // Exactly on a beat, yet still in the lead-in: accuracy does not make an early tap count.
    calibration.Tap(1.0);
    EXPECT_EQ(calibration.tapCount(), 0);
    EXPECT_FALSE(calibration.ProposedOffsetMs().has_value());
}

TEST_F(Offset, TheCalibrationPopupSavesWhatTheTapsMeasured) {
    auto& popup = world().CreateObject("AudioOffsetCalibration").AddComponent<OffsetCalibrationController>();
    int told = 0, closed = 0;
    popup.onSaved = [&](int ms) { told = ms; };
    popup.close = [&] { ++closed; };
    host.Step();
    popup.OnSave();  // nothing measured yet: nothing saved
    EXPECT_FALSE(PlayerPrefs::HasKey(AudioOffset::PREFERENCE));
    const double beat = popup.calibration().beatSeconds();
    // The lead-in beats are tapped too, as a player would; they add nothing to the measured taps,
    // so the loop needs both counts to reach done().
    for (int i = 0; i < OffsetCalibration::LEAD_IN_BEATS + OffsetCalibration::TAPS_NEEDED; ++i) {
        // Each tap 60 ms after its click, as through slow headphones.
        while (popup.elapsed() < i * beat + 0.06) host.Step();
        // The wait ends on the first frame at or past the mark, so a tap may come up to a frame
        // late but not early.
        popup.OnTapPad();
    }
    ASSERT_TRUE(popup.calibration().done());
    popup.OnSave();
    const int saved = AudioOffset::Get();
    EXPECT_NEAR(saved, 60, 20);  // within a frame of the taps
    EXPECT_EQ(told, saved);
    // Counted over both OnSave calls, so the early one with nothing measured must not close the
    // popup as well.
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace MuvraTest
