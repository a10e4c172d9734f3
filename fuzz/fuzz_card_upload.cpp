// Feeds arbitrary bytes to the card upload as DATA0.DEK (and DATA1.DEK): the header block,
// the stream parser, the click conversion and the ZB1 writer all see outside input here.
#include "fuzz_card_folder.h"

#include "core/sdcard/upload_job.h"
#include "core/session/session.h"
#include "core/shell/binary_file.h"
#include "core/shell/file_system.h"
#include "core/shell/minute_time.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace zebo;

// Answers every question Yes, so the run goes as far as the bytes allow.
class TYesUi : public UserInterface {
public:
    std::string Data0, Out;
    TAnswer Ask(const std::string&, TAskButtons, TAnswer) override { return TAnswer::Yes; }
    void ShowTimedMessage(int, const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    std::optional<std::string> AskText(const std::string&, const std::string&) override {
        return std::string("123");
    }
    std::vector<std::string> ChooseOpenFiles(const std::string&, const std::string&, bool,
                                             const std::string&) override {
        return {Data0};
    }
    std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                              const std::string&) override {
        return Out;
    }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ProgressStart(const std::string&, int64_t, int64_t) override {}
    void ProgressStep(int64_t) override {}
    void ProgressEnd(const std::string&) override {}
    void ProcessMessages() override {}
    bool StopRequested() override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TCardFolder folder("zebo-fuzz-card");
    const std::string& dir = folder.Path;
    size_t split = 0;
    if (!fuzz::WriteCardFiles(dir, data, size, split)) return 0;

    TYesUi ui;
    ui.Data0 = dir + "/DATA0.DEK";
    ui.Out = dir + "/out01.ZB1";
    Session session;
    TUploadControls page;
    page.SetFileYearEdit("2024");
    page.SetFileMonthEdit("06");
    page.SetFileDayEdit("01");
    page.SetFileHrEdit("12");
    page.SetFileMnEdit("00");
    TUploadOptions options;
    options.SplitBytes = 200'000; // small files, so splitting is explored too
    // The PC's clock more than five years after the typed start: a card that seemed to end in
    // the future would be given back for a new start time, and its data never converted.
    static const int64_t now = MinuteFromCivil({2029, 6, 2, 12, 0, 0});
    options.NowMinute = [] { return now; };
    ReadSDdataBtnClick(page, session, ui, options);
    return 0;
}
