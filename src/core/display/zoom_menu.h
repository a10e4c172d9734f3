#pragma once

#include <vector>

namespace zebo {

struct TDisplaySession;

// The pop-up menu ZoomMenu that a right press over the display opens: its items in order,
// each with its caption, the handler it calls and whether it applies at the press.

enum class TZoomMenuCommand {
    PasteFileName,          // PasteFileNameClick
    PutTimeIntoJotter,      // PutTimeIntoJotterClick
    ClipRawData,            // ClipRawDataClick
    SetSelecStart,          // SetSelecStart
    SetSelecEnd,            // SetSelecEnd
    ClearSelection,         // ClearSelectionLblClick
    SetSpeciesNBHF,         // declassifyClick: the train edits
    SetSpeciesDolphin,      // declassifyClick
    SetSpeciesSonar,        // declassifyClick
    RemoveSpeciesClass,     // declassifyClick
    MarkTrain,              // MarkClick
    MarkMinute,             // Markthisminute1Click: the minute edit
    RemoveMark,             // MarkClick
    MoveToLowerQClass,      // declassifyClick
    SendTrainToTrash,       // declassifyClick
    DownscaleZB1Counts,     // DownscaleFile1counts1Click
    SaveGoToTime,           // SaveGoToTime
    GoToStoredTime,         // GoToStoredTimeBtnClick
    NextLandmarkSequence,   // GoTonextLandmarksequnce1Click
    ShowInterclickInterval, // HideClick
    CloseThisFile,          // CloseOneFileClick
    CloseMenu               // Close1Click: hides the menu page control
};

struct TZoomMenuItem {
    TZoomMenuCommand Command;
    const char* Caption;
    const char* Handler;
    bool Enabled = true;
    bool Visible = true;
};

// The items for a right press at height pointerY:
// - everything but "close" needs open files, and no batch job or mapping under way;
// - the file name needs a file band that holds the press; the raw data, the train edits and the
//   interval's time need a high resolution; the train and minute edits need a ZB3 file under
//   the press (its band, else slot 1);
// - "Clear selection" needs a selection; "Downscale ZB1 counts" a file that is not ZB3; the
//   saved time point one saved in the file under the press;
// - "Close this File" a file whose band, its annotation rows included, holds the press;
// - the landmark sequence tool is not part of this program: its item shows only in
//   administrator mode, disabled.
std::vector<TZoomMenuItem> ZoomMenuItems(const TDisplaySession& s, int pointerY);

} // namespace zebo
