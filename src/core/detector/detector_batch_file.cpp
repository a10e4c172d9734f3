// The per-file wrapper of the Trains page: from a ZB2 file and its minute index to the ZB3
// file. Steps: the ZB2 header; the ZB3 file, written under a temporary name; the sonar start
// list; the train finder; the ZB3 file takes its name (replacing an older one only now, so a
// run that fails or finds no train finder leaves the older file as it was); the summary line;
// the ZB2 file and its map removed unless kept; the end-of-file summary.

#include "core/detector/detector_batch.h"

#include "core/detector/sonar_start_list.h"
#include "core/detector/zb3_records.h"

#include "core/datafiles/header_io.h"
#include "core/datafiles/minute_map_file.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/slot_state.h"

#include <algorithm>
#include <cerrno>

namespace zebo {

namespace {

// The minute index of a data file read from its records: each minute record, then the end.
std::vector<int64_t> ScanMinuteIndex(const std::string& path, int headerSize, int recBytes) {
    std::vector<int64_t> index;
    TBinaryFile f;
    if (!f.Open(path, TBinaryFile::TMode::Read).Ok()) return index;
    // Read in blocks of up to 65,536 records, but never a buffer larger than the records the
    // file holds: a small file (the common case of a short deployment) is read without
    // allocating and clearing megabytes.
    constexpr int64_t kBlockRecords = 65'536;
    int64_t fileSize = 0;
    if (!f.Size(fileSize).Ok()) fileSize = 0;
    const int64_t fileRecords = (fileSize - headerSize + recBytes - 1) / recBytes;
    std::vector<uint8_t> buf(
        static_cast<size_t>(recBytes) *
        static_cast<size_t>(std::clamp<int64_t>(fileRecords, 1, kBlockRecords)));
    int64_t pos = headerSize;
    for (;;) {
        size_t got = 0;
        if (!f.ReadAt(pos, buf.data(), buf.size(), got).Ok() ||
            got < static_cast<size_t>(recBytes)) {
            index.push_back(pos);
            return index;
        }
        for (size_t r = 0; r + static_cast<size_t>(recBytes) <= got;
             r += static_cast<size_t>(recBytes), pos += recBytes) {
            const uint8_t cls = buf[r + static_cast<size_t>(recBytes) - 1];
            if (cls == rcMinute) index.push_back(pos);
            if (cls == rcEnd) {
                index.push_back(pos);
                return index;
            }
        }
    }
}

} // namespace

// The ZB2 minute index: the one the maker kept, else the ".z2m" map, else a scan.
std::vector<int64_t> LoadZB2MinuteIndex(const std::string& zb2Path, const THeader& h,
                                        int64_t fileSize, TSlotState& session) {
    std::vector<int64_t> entries;
    const std::string mapPath = MapFileName(zb2Path, ftZB2);
    const THeaderGeometry g = h.Geometry();
    if (FileExists(mapPath)) {
        const TIoStatus s = ReadMapFile(mapPath, entries);
        if (!s.Ok() && s.Code != ENOENT)
            session.ErrorsMemo.Add("FindTrains Z2MapFile error IO error " + s.Text);
        if (s.Ok() && ValidateMapEntries(entries, g.HeaderSize, g.RecBytes, fileSize))
            return entries;
    }
    return ScanMinuteIndex(zb2Path, g.HeaderSize, g.RecBytes);
}

bool TDetectorBatch::RunPerFileWrapper(const std::string& zb2Path,
                                       const std::vector<int64_t>& minStarts, int fileIndex,
                                       int fileCount, TFileOutcome& outcome) {
    outcome.ZB2Path = zb2Path;
    TBinaryFile zb2;
    THeaderReadResult hr;
    if (TIoStatus s = zb2.Open(zb2Path, TBinaryFile::TMode::Read); s.Ok())
        hr = ReadHeader(zb2, ftZB2);
    zb2.Close();
    if (!hr.Ok) {
        ui_.ShowTimedMessage(10'000, "EreadError in FindTrains");
        outcome.Failed = true;
        return true;
    }

    const std::string zb3Path = ChangeFileExt(zb2Path, ".ZB3");
    const std::string tmpPath = zb3Path + ".tmp";
    TBinaryFile zb3;
    const THeader zb3Header = MakeZB3Header(hr.Header, trackingParams_.Rules);
    TIoStatus s = zb3.Open(tmpPath, TBinaryFile::TMode::CreateOrTruncate);
    if (s.Ok()) s = zb3.Write(zb3Header.Data(), zb3Header.Bytes.size());
    if (!s.Ok()) {
        zb3.Close();
        DeleteFile(tmpPath);
        ui_.ShowTimedMessage(30'000, "Failed to create ZB3 file");
        return false;
    }

    TFindTrainsInput in;
    in.ZB2Path = zb2Path;
    in.ZB2Header = hr.Header;
    in.ZB2MinStarts = minStarts;
    in.ZB3Path = zb3Path;
    in.ZB3 = &zb3;
    in.ZB3Header = zb3Header;
    in.Params = trackingParams_;
    in.Params.nReportLines = reportLines_;
    in.InBatch = inBatch_;
    if (inBatch_)
        in.BatchProgressPrefix = std::to_string(fileIndex + 1) + " of " +
                                 std::to_string(fileCount) +
                                 (fileIndex + 1 < fileCount ? "   " : "");
    const std::string sonarPath = SonarListPath(zb2Path);
    bool badLine = false;
    s = ReadSonarStartList(sonarPath, in.SonarStarts, badLine);
    if (!s.Ok() && s.Code != ENOENT) session_.ErrorsMemo.Add("Sonar start list IO error " + s.Text);
    if (badLine) session_.ErrorsMemo.Add("Sonar start list: a line is no number in " + sonarPath);

    TFindTrainsOutput out;
    const TFindTrainsStatus status = TrainFinder(in, out, session_, ui_);
    const int64_t first = hr.Header.FirstLoggedMin();
    const int64_t minutes = minStarts.empty() ? 0 : static_cast<int64_t>(minStarts.size()) - 1;
    const int64_t last = minutes > 0 ? first + minutes - 1 : hr.Header.LastLoggedMin();
    const std::string lineStart = SummaryLineStart(zb2Path, controls_.Impose8cycLimit, first, last,
                                                   hr.Header.nLoggingMins(), session_.Format);
    if (status == TFindTrainsStatus::NotBuilt) {
        zb3.Close();
        DeleteFile(tmpPath);
        outcome.TrainFinderMissing = true;
        DeleteFile(IntermediateMarkPath(zb2Path)); // kept for a build with a train finder
        outcome.SummaryLine = lineStart;
        return true;
    }
    if (status == TFindTrainsStatus::WriteError) {
        zb3.Close();
        DeleteFile(tmpPath);
        ui_.ShowTimedMessage(30'000, "Failed to create ZB3 file");
        outcome.Failed = true;
        return false;
    }
    if (out.Stopped || session_.StopFlag) {
        // Trains of part of the file only: the file is left as it was.
        zb3.Close();
        DeleteFile(tmpPath);
        outcome.Stopped = true;
        session_.AddResult(zb2Path + "\t" + "stopped: no ZB3 file written");
        return true;
    }
    if (status == TFindTrainsStatus::ReadError) {
        // The ZB3 file is finished and kept, but holds only the minutes read.
        ui_.ShowTimedMessage(10'000, "EreadError in FindTrains");
        outcome.Failed = true;
    }

    s = zb3.Close();
    if (s.Ok()) s = RenameFile(tmpPath, zb3Path);
    if (!s.Ok()) {
        DeleteFile(tmpPath);
        ui_.ShowTimedMessage(30'000, "Error code deleting ZB3 file = " + std::to_string(s.Code));
        return false;
    }
    outcome.ZB3Path = zb3Path;
    outcome.SummaryLine = lineStart + SummaryLineTail(out, session_.Format);
    files_.CloseAll();

    // The sonar start list belongs to the ZB2 file: a kept ZB2 file keeps it, so that using it
    // again gives the trains that making it afresh gives.
    if (!(session_.AdminMode && controls_.RetainZB2)) {
        DeleteFile(sonarPath);
        if (TIoStatus d = DeleteFile(zb2Path); !d.Ok()) {
            ui_.ShowTimedMessage(30'000,
                                 "Error code deleting ZB2 file = " + std::to_string(d.Code));
            return true;
        }
        if (TIoStatus d = DeleteFile(MapFileName(zb2Path, ftZB2)); !d.Ok()) {
            ui_.ShowTimedMessage(30'000,
                                 "Error code deleting .z2m file = " + std::to_string(d.Code));
            return true;
        }
        DeleteFile(IntermediateMarkPath(zb2Path));
    }

    state_.Report1CountLbl = std::to_string(session_.ReportMemo1.Count());
    state_.Report2CountLbl = std::to_string(session_.ReportMemo2.Count());
    state_.EndOfFile = EndOfFileSummary(out, false, session_.Format);
    if (controls_.ReportTDAinResults) session_.AddResult(outcome.SummaryLine);
    if (!inBatch_) {
        files_.ShowFile(zb3Path, 2);
    } else {
        files_.CloseAll();
        files_.OpenInSlot1(zb3Path, false);
        if (controls_.ReportTDAinResults)
            ui_.ShowTimedMessage(2000, "File " + std::to_string(fileIndex + 1) + " of " +
                                           std::to_string(fileCount) + " completed");
    }
    return true;
}

} // namespace zebo
