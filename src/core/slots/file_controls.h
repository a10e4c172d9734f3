#pragma once

#include <array>
#include <string>
#include <vector>

namespace zebo {

// A seek box SkipOn1..SkipOn3.
struct TSkipBox {
    bool Checked = false;
    bool Enabled = false;
    std::string Caption;
};

// The labels and boxes of one slot on the "Files" page and the display (UTF-8).
struct TSlotLabels {
    std::string FileLbl;               // short name, or "(File n - vacant)"
    std::string ZeboIDLbl;             // Zebo<n>IDLbl
    std::string LocationEdit;          // Location<n>Edit
    std::string NotesEdit;             // Notes<n>Edit
    std::string LatEdit;               // Lat<n>Edit
    std::string LongEdit;              // Long<n>Edit
    std::string GMTEdit;               // GMT<n>Edit
    std::string DepthEdit;             // Depth<n>Edit
    std::string WaterDepthEdit;        // WaterDepth<n>Edit
    std::string DateLbl;               // Date<n>Lbl
    std::string EndTimeLbl;            // File<n>EndTimeLbl
    std::string DurationLbl;           // Duration<n>Lbl
    std::vector<std::string> DataMemo; // File<n>DataMemo: the Meta list chosen by MetaGroup
};

// What opening and closing files do to the window's controls, kept in core so that the
// window shows it and the command line and tests can read it. Texts are UTF-8.
struct TFileControls {
    std::string ApplicationTitle = "ZEBO.exe v 2.048";
    std::string WindowCaption = "ZEBO.exe v 2.048";
    std::string OpenBtnCaption = "Open up to 3 unrelated files";
    bool OpenBtnEnabled = true;
    std::string AppendBtnCaption = "(join ZB3 files)";
    bool VideoButtonsEnabled = false; // EnableVideoButtons / DisableVideoButtons
    bool HourglassCursor = false;     // the window's wait cursor while a file is mapped
    bool OpenFileBtnEnabled = true;
    bool CloseAllFilesBtnEnabled = false;
    bool SaveEndpointsLblEnabled = false;
    bool DeleteEndPointsLblEnabled = false;
    bool SaveTextBtnEnabled = false;
    bool ShortCopyBtnEnabled = false;
    bool ShowSpectrumChecked = false;
    bool ShowSpectrumVisible = false;
    bool WaveSpectrumLblVisible = false;
    std::array<TSkipBox, 4> SkipOn; // 1..3
    std::string SkipFileClickCountLbl;
    std::array<TSlotLabels, 4> Slot; // 1..3

    // The range labels.
    std::string RangeLbl = "Range";
    std::string StartSharedTimeLbl = "From:";
    std::string EndSharedTimeLbl = "To:";
    std::string SelectionHint; // the hint line; empty: the window's usual hint
    bool ClearSelectionLblEnabled = false;

    // Status labels that opening and closing clear.
    std::string ScreenStartTimeLbl;
    std::string ProgressLbl;
    std::string DataPosnLbl;
    std::string ShowAsLbl;
    std::string ClickCountLbl;
    int FrontBarWidth = 0;

    std::string OpenDialogFileName; // the open dialog's file name
    std::string MinNToShowEditText = "1";
    int FilesPageRequests = 0; // each opening asks the window to show the "Files" page

    TFileControls() {
        for (int n = 1; n <= 3; ++n)
            Slot[static_cast<size_t>(n)].FileLbl = "(File " + std::to_string(n) + " - vacant)";
    }
};

} // namespace zebo
