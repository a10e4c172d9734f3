#pragma once

#include <cstdint>

namespace zebo {

// The 21 resolutions of the display. td10us..td100Ms are high resolutions (every click drawn,
// a pixel stands for a fixed number of ticks); tdMins..td10days are low resolutions (click
// counts in columns of 3 pixels, a column stands for a whole number of minutes).
enum TDisplay {
    td10us,
    td20us,
    td100us,
    td500us,
    td1Ms,
    td2Ms,
    td5Ms,
    td10Ms,
    td20ms,
    td50Ms,
    td100Ms,
    tdMins,
    td5mins,
    td30Mins,
    tdHours,
    tdTides,
    td6h,
    tdDiurnal,
    tdDays,
    tdWk,
    td10days
};
inline constexpr int kDisplayCount = 21;
inline constexpr int kPixelsPerColumn = 3;

struct TResolutionInfo {
    const char* LabelName;  // the label that selects it ("Lbl10us")
    const char* LabelText;  // "10us"
    const char* TimeResLbl; // the caption of TimeResLbl while it is in force
    int TicksPerPixel;      // high resolutions; 0 at low ones
    int MinutesPerColumn;   // low resolutions; 0 at high ones
    int AxisLabelSpacing;   // pixels between the time axis labels
};

const TResolutionInfo& ResolutionInfo(TDisplay d);
inline bool IsHighResolution(TDisplay d) {
    return d <= td100Ms;
}

// A resolution as a value with its conversions between time and pixels. Ticks are counted
// in 64 bits: a screen of minute columns spans more than 32 bits of ticks.
class TZoomLevel {
public:
    constexpr TZoomLevel() = default;
    constexpr explicit TZoomLevel(TDisplay d)
        : d_(d < td10us     ? td10us
             : d > td10days ? td10days
                            : d) {}

    constexpr TDisplay Resolution() const { return d_; }
    bool High() const { return IsHighResolution(d_); }
    int64_t TicksPerPixel() const { return ResolutionInfo(d_).TicksPerPixel; }
    int64_t MinutesPerColumn() const { return ResolutionInfo(d_).MinutesPerColumn; }

    // The ticks `pixels` pixels stand for at a high resolution.
    int64_t TicksForPixels(int64_t pixels) const { return pixels * TicksPerPixel(); }
    // Whole pixels in `ticks` at a high resolution (rounded toward minus infinity).
    int64_t PixelsForTicks(int64_t ticks) const;
    // The minutes `columns` columns stand for at a low resolution.
    int64_t MinutesForColumns(int64_t columns) const { return columns * MinutesPerColumn(); }

    // One step finer or coarser, stopping at td10us and td10days.
    // A step past either end stays there: the value is never cast outside the enumeration.
    TZoomLevel Finer() const {
        return d_ == td10us ? *this : TZoomLevel(static_cast<TDisplay>(d_ - 1));
    }
    TZoomLevel Coarser() const {
        return d_ == td10days ? *this : TZoomLevel(static_cast<TDisplay>(d_ + 1));
    }

    constexpr bool operator==(const TZoomLevel&) const = default;

private:
    TDisplay d_ = td100Ms;
};

} // namespace zebo
