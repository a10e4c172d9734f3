/*
 * Builds the texts of the Files page and the display from the slot state: file sizes, the shared
 * range labels and each slot's labels. UpdateFileLabels refreshes everything, range labels first
 * and the OpenBtn caption last, while MetaGroupClick only swaps each open slot's data list. Every
 * result is written into TSlotState::FileControls for the window to show.
 */
#include "core/slots/file_slots.h"

#include "core/shell/video_buttons.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zebo {

namespace {

// A number with at most two decimals and no integer digit when it is below 1 (".5"; 0 gives
// an empty text).
std::string UpToTwoDecimals(double v, char sep) {
    char buf[64];
    // %.2f already rounds to two decimals, so only the trailing zeros and the point remain to
    // tidy.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string t = buf;
    const size_t dot = t.find('.');
    // Trailing zeros go, then a bare point is dropped or the point becomes the separator: 2.50
    // gives "2.5" and 3.00 gives "3".
    if (dot != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.')
            t.pop_back();
        else
            t[dot] = sep;
    }
    // Anything that rounds to 0.00, such as 0.004, ends as "0" here and gives an empty text.
    if (t == "0") return {};
    if (t.size() > 1 && t[0] == '0' && t[1] == sep) t.erase(0, 1);
    return t;
}

} // namespace

std::string SizeText(int64_t bytes, char sep) {
    constexpr int64_t kKB = 1024, kMB = 1'048'576, kGB = 1'073'741'824;
    const auto b = static_cast<double>(bytes);
    // A size must exceed a unit to use it: 1024 bytes stays "1024 bytes", 1536 bytes gives "1.5
    // KB", and exactly 1 MB shows as "1024 KB".
    if (bytes > kGB) return UpToTwoDecimals(b / static_cast<double>(kGB), sep) + " GB";
    if (bytes > kMB) return UpToTwoDecimals(b / static_cast<double>(kMB), sep) + " MB";
    if (bytes <= kKB) return UpToTwoDecimals(b, sep) + " bytes";
    return UpToTwoDecimals(b / static_cast<double>(kKB), sep) + " KB";
}

void UpdateRangeLabels(TSlotState& s) {
    TFileControls& fc = s.FileControls;
    // With no file open and no selection the labels return to their start-up texts.
    if (s.OpenFileCount == 0 && !s.SelectionInForce) {
        fc.RangeLbl = "Range";
        fc.StartSharedTimeLbl = "From:";
        fc.EndSharedTimeLbl = "To:";
        return;
    }
    const int64_t first = s.RangeStartMin;
    const int64_t last = s.RangeEndMin;
    // Both end minutes count: a range from minute 100 to minute 159 lasts 60 minutes.
    const std::string duration = DurationText(last - first + 1);
    fc.RangeLbl = "Range " + duration;
    // A range starting at minute 1 or earlier gets only its duration; the From and To labels and
    // the hint keep their previous texts.
    if (first <= 1) return;
    const std::string from = MinuteDateText(first, s.Format);
    const std::string to = MinuteDateText(last, s.Format);
    if (s.SelectionInForce) {
        fc.RangeLbl = "Range " + duration + " (selection)";
        fc.StartSharedTimeLbl = "From: " + from + " (selection)";
        fc.EndSharedTimeLbl = "To:    " + to + " (selection)";
        fc.SelectionHint = "Selection: " + from + "  to  " + to;
        fc.ClearSelectionLblEnabled = true;
    } else {
        fc.RangeLbl = "Range " + duration + " (full range)";
        fc.StartSharedTimeLbl = "From: " + from;
        fc.EndSharedTimeLbl = "To:    " + to;
        fc.SelectionHint.clear();
    }
}

void MetaGroupClick(TSlotState& s, int group) {
    // Out-of-range groups are clamped to 0..4 before Meta is indexed.
    s.MetaGroup = std::clamp(group, 0, 4);
    for (int n = 1; n <= kMaxSlots; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        // Vacant slots keep whatever list they last showed.
        if (f.Open)
            s.FileControls.Slot[static_cast<size_t>(n)].DataMemo =
                f.Meta[static_cast<size_t>(s.MetaGroup)].Lines();
    }
}

void UpdateFileLabels(TSlotState& s) {
    TFileControls& fc = s.FileControls;
    fc.ClearSelectionLblEnabled = s.SelectionInForce;
    if (!s.SelectionInForce) fc.SelectionHint.clear();
    UpdateRangeLabels(s);
    for (int n = 1; n <= kMaxSlots; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        TSlotLabels& l = fc.Slot[static_cast<size_t>(n)];
        // The data list survives the reset of the slot's labels, so the chosen Meta group stays on
        // show until MetaGroupClick changes it.
        std::vector<std::string> memo = std::move(l.DataMemo);
        l = TSlotLabels{};
        l.DataMemo = std::move(memo);
        if (!f.Open) {
            l.FileLbl = "(File " + std::to_string(n) + " - vacant)";
            continue;
        }
        l.FileLbl = f.ShortName;
        l.ZeboIDLbl = "Zebo " + std::to_string(f.ZeboID);
        // Header texts are ISO 8859-1 and become UTF-8 for the window.
        l.LocationEdit = Latin1ToUtf8(f.LocationText);
        l.NotesEdit = Latin1ToUtf8(f.NotesText);
        l.LatEdit = Latin1ToUtf8(f.LatText);
        l.LongEdit = Latin1ToUtf8(f.LongText);
        l.GMTEdit = Latin1ToUtf8(f.GMTText);
        l.DepthEdit = std::to_string(f.DeploymentDepth);
        l.WaterDepthEdit = std::to_string(f.WaterDepth);
        l.DateLbl = "Start " + MinuteDateText(f.FirstProcessMin, s.Format);
        l.EndTimeLbl = "End  " + MinuteDateText(f.LastProcessMin, s.Format);
        // Processed minutes, a slash, then logged minutes, each counting both end minutes.
        l.DurationLbl = DurationText(f.LastProcessMin - f.FirstProcessMin + 1) + "/" +
                        DurationText(f.LastLoggedMin - f.FirstLoggedMin + 1);
    }
    // Reads OpenFileCount as CountOpenFiles last left it, so the count must be current before this
    // runs.
    fc.OpenBtnCaption = OpenBtnCaption(s.OpenFileCount);
}

} // namespace zebo
