#pragma once

// The state and steps of one upload run, shared by upload_job.cpp (questions and set-up) and
// upload_conversion.cpp (the conversion loop and the finishing of files). Not for other users.

#include "core/sdcard/card_files.h"
#include "core/sdcard/card_stream.h"
#include "core/sdcard/upload_job.h"
#include "core/sdcard/upload_log.h"
#include "core/sdcard/zb1_output.h"

#include "core/datafiles/header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zebo {

// A ZB1 file's number in its name: "01" to "31".
std::string TwoDigitNumber(int n);

class TUploadRun {
public:
    TUploadRun(TUploadControls& page, TSlotState& session, UserInterface& ui,
               const TUploadOptions& options);
    TUploadResult Run();

private:
    // Set-up (upload_job.cpp).
    bool CheckTextsBeforeRun();
    bool Prepare();
    bool ChooseCard();
    bool CheckStartTime();
    void PrepareWindowAndReadHeader();
    bool ConfirmZeboNumber();
    void BuildHeader();
    bool CheckEndInFuture();
    void ReadSummary();
    bool AskDelayAndOff();
    std::string SuggestedFileName();
    bool ChooseOutputFile();
    bool CreateFirstFile();
    bool MayCreate(const std::string& path);
    void RestoreWindow();
    bool IsAdmin() const { return session_.AdminMode; }
    bool StopRequested() { return session_.StopFlag || ui_.StopRequested(); }

    // Conversion (upload_conversion.cpp).
    void Convert();
    TCardReaderEvents ReaderEvents();
    bool StartMinute(const TStreamItem& item);
    bool ReportJump(const TStreamItem& item);
    void AddClick(const TStreamItem& item);
    void AddClickRun();
    void CheckTimeSequence(int high);
    bool FlushMinute();
    bool MinuteRoom();
    void WriteFailed(const TIoStatus& s);
    bool FinishFile(bool goOn);
    bool StartNextFile(int64_t lastMinute);
    void EndOfStream(const TStreamItem& item);
    void StepProgress();

    TUploadControls& page_;
    TSlotState& session_;
    UserInterface& ui_;
    const TUploadOptions& options_;
    TUploadLog log_;
    TUploadResult result_;

    // What the window needs back at the end.
    bool buttonsDisabled_ = false;
    bool keyPreviewOff_ = false;
    bool keptAwake_ = false;
    bool progressStarted_ = false;

    // The card.
    TBinaryFile data0_;
    TCardFileSet cardSet_;
    THeader header_;
    bool headerRead_ = false;
    int zebo_ = 0;
    int generation_ = 0;
    int switchMin_ = 0, switchMax_ = 0;
    int64_t clickLimit_ = 65'536;
    int64_t startMinute_ = 0;
    int64_t firstMinute_ = 0;
    int64_t now_ = 0;
    int64_t progressTotal_ = 2'000'000;
    int64_t cardBlocks_ = 0; // blocks the logger says it wrote; 0 when it kept no summary
    int64_t blanksLimit_ = 12;
    int64_t skipBytes_ = 0;
    int dataFileNumber_ = 0;
    TCardReader* reader_ = nullptr;
    TCardStreamParser* parser_ = nullptr;

    // The ZB1 files.
    TZB1Output out_;
    std::string firstPath_;
    std::string nameBase_;
    int fileNumber_ = 1;
    int64_t fileStart_ = 0;
    int64_t minutesConverted_ = 0;
    int64_t loggingMinutes_ = 0;
    int64_t clicksWritten_ = 0;
    static constexpr size_t kMinuteBytes = 655'380; // the most one minute can hold
    uint8_t* minute_ = nullptr; // where the current minute gathers, in the file's write buffer
    size_t minutePos_ = 0;
    bool minuteOpen_ = false; // a minute marker has been met: clicks before it are dropped
    bool minuteIsLogging_ = false;
    int64_t minuteClicks_ = 0;
    int64_t clicksInBuffer_ = 0; // clicks gathered since the last write
    bool strayBytesFound_ = false;
    int jumpsLogged_ = 0;
    bool runEnds_ = false;
    int64_t nextProgress_ = 0;
    int64_t maxBlankRun_ = 0;
    // Time sequence errors of the current minute (administrator mode).
    int lastHighByte_ = 0;
    int64_t timeSeqErrors_ = 0;
    int timeSeqFrom_ = 0, timeSeqTo_ = 0;
    int timeSeqLines_ = 0;
};

} // namespace zebo
