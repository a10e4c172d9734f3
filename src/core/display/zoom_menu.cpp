/*
 * Builds the right-press menu of the display as a list of items, each enabled or not from the
 * session state and the height of the press. kItems fixes the order, captions and handler names.
 * ZoomMenuItems walks it once: it starts each item from whether files are usable (some open, no
 * batch job, no mapping), narrows the train edits through TrainEdit, then lets a per-command
 * switch replace that result. The band under the press is found once from the geometry and shared
 * by the per-item checks.
 */
#include "core/display/zoom_menu.h"

#include "core/display/display_session.h"

namespace zebo {

namespace {

using C = TZoomMenuCommand;

// One row of the menu's fixed table: the command, its caption with any leading blanks kept as part
// of the text, and the name of the handler it is bound to.
struct TItemText {
    C Command;
    const char* Caption;
    const char* Handler;
};

// Menu order is table order; several rows share a handler name (declassifyClick, MarkClick), so
// only Command tells them apart.
constexpr TItemText kItems[] = {
    {C::PasteFileName, "    Put file name into results memo", "PasteFileNameClick"},
    {C::PutTimeIntoJotter, "    Put time into results memo", "PutTimeIntoJotterClick"},
    {C::ClipRawData, "    Put raw data into clipboard", "ClipRawDataClick"},
    {C::SetSelecStart, "Set selection start", "SetSelecStart"},
    {C::SetSelecEnd, "Set selection end", "SetSelecEnd"},
    {C::ClearSelection, "Clear selection", "ClearSelectionLblClick"},
    {C::SetSpeciesNBHF, "    Set species to NBHF", "declassifyClick"},
    {C::SetSpeciesDolphin, "    Set species to 'dolphin'", "declassifyClick"},
    {C::SetSpeciesSonar, "    Set species to sonar", "declassifyClick"},
    {C::RemoveSpeciesClass, "       remove species class", "declassifyClick"},
    {C::MarkTrain, "    Mark this train", "MarkClick"},
    {C::MarkMinute, "    Mark this minute", "Markthisminute1Click"},
    {C::RemoveMark, "       remove mark", "MarkClick"},
    {C::MoveToLowerQClass, "    Move to lower Q class", "declassifyClick"},
    {C::SendTrainToTrash, "    send train to trash - irreversible ", "declassifyClick"},
    {C::DownscaleZB1Counts, "Downscale ZB1 counts", "DownscaleFile1counts1Click"},
    {C::SaveGoToTime, "    Save time point to file", "SaveGoToTime"},
    {C::GoToStoredTime, "    Go to saved time point", "GoToStoredTimeBtnClick"},
    {C::NextLandmarkSequence, "    Go to next Landmark sequence", "GoTonextLandmarksequnce1Click"},
    {C::ShowInterclickInterval, "Show interclick interval", "HideClick"},
    {C::CloseThisFile, "    Close this File", "CloseOneFileClick"},
    {C::CloseMenu, "                    close", "Close1Click"},
};

// The eight commands that edit a train of the file under the press; the switch in ZoomMenuItems
// has no case for them, so their shared rule stands.
bool TrainEdit(C c) {
    switch (c) {
    case C::SetSpeciesNBHF:
    case C::SetSpeciesDolphin:
    case C::SetSpeciesSonar:
    case C::RemoveSpeciesClass:
    case C::MarkTrain:
    case C::RemoveMark:
    case C::MoveToLowerQClass:
    case C::SendTrainToTrash:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<TZoomMenuItem> ZoomMenuItems(const TDisplaySession& s, int pointerY) {
    const TDisplayState& d = s.Display;
    const TDisplayGeometry& g = d.Geometry;
    const bool files = s.OpenFileCount > 0 && !s.BatchRunning && !s.Mapping;
    const bool high = d.Screen.Zoom.High();
    // Slot 0 means no band holds the press, so this lambda and isZB3 answer false for it.
    auto open = [&s](int slot) { return slot != 0 && s.Fs[static_cast<size_t>(slot)].Open; };
    const int inBand = g.SlotAtY(pointerY);
    // With no band under the press, the saved-time check falls back to slot 1.
    const int underPress = inBand != 0 ? inBand : 1;
    const TFileRec& edited = s.Fs[static_cast<size_t>(underPress)];
    auto isZB3 = [&s](int slot) {
        return slot != 0 && s.Fs[static_cast<size_t>(slot)].Open &&
               s.Fs[static_cast<size_t>(slot)].FileType == ftZB3;
    };
    // A train edit changes the file under the press and no other; "Mark this minute" works on
    // slot 2.
    bool otherThanZB3 = false;
    // True when any open file in slots 1..3 is not ZB3; e.g. a ZB1 file in slot 1 beside a ZB3 in
    // slot 2 enables the downscale item.
    for (int n = 1; n <= 3; ++n) {
        const TFileRec& f = s.Fs[static_cast<size_t>(n)];
        otherThanZB3 = otherThanZB3 || (f.Open && f.FileType != ftZB3);
    }

    std::vector<TZoomMenuItem> items;
    for (const TItemText& t : kItems) {
        TZoomMenuItem item{t.Command, t.Caption, t.Handler};
        bool on = files;
        // Set before the switch: commands with a case overwrite `on`, while the train edits reach
        // default and keep this value.
        if (TrainEdit(t.Command)) on = files && high && isZB3(inBand);
        switch (t.Command) {
        case C::PasteFileName:
            on = files && open(inBand);
            break;
        case C::ClipRawData:
            on = files && high;
            break;
        case C::ClearSelection:
            on = files && s.SelectionInForce;
            break;
        case C::MarkMinute:
            on = files && isZB3(2);
            break;
        case C::DownscaleZB1Counts:
            on = files && otherThanZB3;
            break;
        case C::GoToStoredTime:
            on = files && edited.Open && edited.GoToMin > 0;
            break;
        case C::NextLandmarkSequence:
            // Always disabled; the item is shown only in administrator mode.
            on = false;
            item.Visible = s.AdminMode;
            break;
        case C::ShowInterclickInterval:
            // Disabled for presses at a y of 85 or less.
            on = files && pointerY > 85;
            break;
        case C::CloseThisFile:
            // Needs no open-file count, only no batch or mapping and an open file in the band
            // found with its margin included.
            on = !s.BatchRunning && !s.Mapping && open(g.SlotAtYWithMargin(pointerY));
            break;
        case C::CloseMenu:
            // Always enabled, so the menu can be closed in any state.
            on = true;
            break;
        default:
            break;
        }
        item.Enabled = on;
        items.push_back(item);
    }
    return items;
}

} // namespace zebo
