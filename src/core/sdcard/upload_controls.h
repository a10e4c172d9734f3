#pragma once

#include "core/shell/text_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zebo {

// The controls of the card upload page as core state: the window binds each box to a field
// (or to the setter that runs its change handler) and mirrors the labels after each change.
// Texts are UTF-8, as typed.
class TUploadControls {
public:
    TUploadControls();

    // The logger's start time as set by the user. Each setter runs FileYearEditChange.
    const std::string& FileYearEdit() const { return fileYear_; }
    const std::string& FileMonthEdit() const { return fileMonth_; }
    const std::string& FileDayEdit() const { return fileDay_; }
    const std::string& FileHrEdit() const { return fileHr_; }
    const std::string& FileMnEdit() const { return fileMn_; }
    void SetFileYearEdit(std::string text);
    void SetFileMonthEdit(std::string text);
    void SetFileDayEdit(std::string text);
    void SetFileHrEdit(std::string text);
    void SetFileMnEdit(std::string text);
    // Reads all five boxes; a valid date and time sets the start minute and the labels, an
    // invalid one shows "error" and keeps the start minute as it was.
    void FileYearEditChange();
    // The start minute from the boxes; nothing until a valid time has been entered.
    std::optional<int64_t> StartMinute() const { return startMinute_; }

    std::string PlaceEdit;
    std::string UploadYrEdit = "0";
    std::string UploadMonthEdit = "0";
    std::string UploadDayEdit = "0";
    std::string LatEdit, LongEdit, GMTEdit, LocationEdit, NotesEdit;
    std::string DeploymentDepthEdit, WaterDepthEdit;
    std::string BlanksLimitEdit = "12";
    std::string SkipBytesEdit = "0";
    bool OpenFileAfterDownload = false;

    // Folders the file dialogs start in; empty lets the dialog choose.
    std::string SDCardFolder;
    std::string PCDataFolder;

    // Labels the upload writes. TimeInBoxesError: "error" in red rather than a time in black.
    std::string TimeInBoxesLbl;
    bool TimeInBoxesError = false;
    std::string MinInBoxesLbl;
    std::string DataSummaryLbl, MinutesReadLbl, ClickCountLbl, BigLbl, ProgressLbl;
    // Labels of the main window that the upload clears.
    std::string DataPosnLbl, ShowAsLbl, ScreenStartTimeLbl;

    TTextList UploadMemo; // the upload log
    TTextList SDMemo;
    // The block that "Show block n of data from any file:" lists, from 1.
    std::string BlockNEdit = "1";
    void ClearUploadBtnClick() { UploadMemo.Clear(); }

    // Called after the upload changed labels or boxes, so the window can show them.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }
    void Changed() const {
        if (listener_) listener_();
    }

private:
    std::string fileYear_ = "2011", fileMonth_ = "10", fileDay_ = "8", fileHr_ = "0", fileMn_ = "0";
    std::optional<int64_t> startMinute_;
    std::function<void()> listener_;
};

// A whole number as the boxes take it: optional spaces around, an optional sign, digits.
std::optional<int64_t> ParseWholeNumber(const std::string& text);

// "YYYY-MM-DD HH:MM" split into the texts of the five start-time boxes (year, month, day,
// hour, minute, without leading zeros); nothing when the text has another form.
std::optional<std::array<std::string, 5>> SplitStartTimeText(const std::string& text);

} // namespace zebo
