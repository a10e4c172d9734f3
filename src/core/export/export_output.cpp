// The export's output file, its name and the time columns of its lines.
#include "core/export/export_output.h"

#include "core/export/data_export.h"

#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"

#include <cctype>
#include <cerrno>

namespace zebo {

namespace {

// Text is gathered and written in blocks of this size.
constexpr size_t kFlushBytes = 1 << 16;

// The eight endings follow the order of the " data " radio group, so ExpWhatRadioGp indexes them
// directly.
const char* const kTypeEndings[8] = {" DPM.txt",         " DP10M.txt",         " DPH.txt",
                                     " ClickCounts.txt", " TrainDuration.txt", " ICIs.txt",
                                     " Noise.txt",       " DetEnv.txt"};

// Writes all pending text in one call and empties the buffer whether or not the write worked.
// After a failure, later calls write nothing and return false. With nothing pending, it returns
// true unless an earlier write failed.
bool Flush(TExportOutput& o) {
    if (o.Pending.empty() || o.WriteFailed) return !o.WriteFailed;
    const TIoStatus io = o.File.Write(o.Pending.data(), o.Pending.size());
    o.Pending.clear();
    if (!io.Ok()) {
        o.WriteFailed = true;
        o.FailureText = io.Text;
    }
    return io.Ok();
}

} // namespace

bool IsZB3Path(const std::string& path) {
    std::string ext = ExtractFileExt(path);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".ZB3";
}

// Maps the " period " radio index to minutes. Index 3 (quarter tides) is 186 minutes, and 5
// ("all") is 12,000,000 minutes. Any index outside 1 to 5 counts as one minute.
int64_t ExportPeriodMinutes(int periodIndex) {
    switch (periodIndex) {
    case 1:
        return 10;
    case 2:
        return 60;
    case 3:
        return 186;
    case 4:
        return 1440;
    case 5:
        return 12'000'000;
    default:
        return 1;
    }
}

int64_t JulianDayOfMinute(int64_t m) {
    // Floor division, so that minutes before the origin fall in the day they belong to.
    const int64_t day = m >= 0 ? m / 1440 : -((-m + 1439) / 1440);
    // Minutes 0 to 1439 are day 0, which gives 2,415,018. Minute 1500 gives day 1, so 2,415,019.
    // Minute -1 gives -((1 + 1439) / 1440) = -1, so 2,415,017.
    return day + 2'415'018;
}

// Builds the time columns that start a line, each one followed by a tab. Format 3 ("none"), or any
// unknown index, gives an empty string, so the line begins with its data. The unit column is the
// minute itself, or its Julian day when DayOrMinGp is 1.
std::string ExportTimeColumns(const TExportSession& s, int64_t m) {
    const TExportControls& c = s.Export;
    const std::string unit = std::to_string(c.DayOrMinGp == 1 ? JulianDayOfMinute(m) : m) + "\t";
    switch (c.ExportTimeFormatsGp) {
    case 0:
        return MinuteDateText(m, s.Format) + "\t";
    case 1:
        return unit;
    case 2:
        return MinuteDateText(m, s.Format) + "\t" + unit;
    default:
        return {};
    }
}

// When exactly one of the NBHF, dolphin and sonar boxes is checked, its short name is used.
// Otherwise the name comes from the first checked encounter species box, or " mixed " when none is
// checked. For example, NBHF alone with type 2 gives " NB DPH.txt".
std::string ExportFileSuffix(const TExportSession& s) {
    const TFilters& f = s.Filters;
    const bool nb = f.Box(fbNBHFchk), dol = f.Box(fbDolType), uncl = f.Box(fbUnclassedBox),
               sonar = f.Box(fbSonarBox);
    std::string species;
    if (nb && !dol && !uncl && !sonar)
        species = " NB";
    else if (dol && !nb && !uncl && !sonar)
        species = " Dol";
    else if (sonar && !dol && !uncl && !nb)
        species = " Sonar";
    else {
        // The encounter species boxes in order SpUnclassedBox, Sp1Box..Sp6Box name LocalSp
        // entries 0, 1..6.
        for (int k = 0; k <= 6 && species.empty(); ++k)
            if (f.Box(EncounterSpeciesBox(k)))
                species = " " + f.LocalSp[static_cast<size_t>(k)].LocalSpStr;
        if (species.empty()) species = " mixed ";
    }
    const int type = s.Export.ExpWhatRadioGp;
    return species + (type >= 0 && type <= 7 ? kTypeEndings[type] : ".txt");
}

std::string ExportOutputName(const TExportSession& s, const std::string& dataFileName,
                             bool avoidExisting) {
    // Drops the last four characters, taken as the extension, unless the name has four or fewer.
    // When avoidExisting is set, existing names are numbered from 2: "X NB DPH.txt" becomes "X
    // file2  NB DPH.txt", with two spaces because the suffix starts with one.
    std::string base =
        dataFileName.size() > 4 ? dataFileName.substr(0, dataFileName.size() - 4) : dataFileName;
    if (!s.Export.OutputFolder.empty()) {
        std::string folder = s.Export.OutputFolder;
        // The output folder replaces the data file's own folder, and a slash is added when it is
        // missing.
        if (folder.back() != '/') folder += '/';
        base = folder + ExtractFileName(base);
    }
    const std::string suffix = ExportFileSuffix(s);
    std::string name = base + suffix;
    for (int n = 2; avoidExisting && FileExists(name); ++n)
        name = base + " file" + std::to_string(n) + " " + suffix;
    return name;
}

bool CreateExportOutput(TExportSession& s, UserInterface& ui, const std::string& finalName,
                        const std::string& errorPrefix) {
    // One output at a time: an output still open is finished first.
    if (s.ExportOutput.File.IsOpen()) FinishExportOutput(s, ui, !s.ExportOutput.WriteFailed);
    TExportOutput& o = s.ExportOutput;
    // Resetting first means no pending text, failure flag or name from the previous output carries
    // over.
    o = TExportOutput{};
    o.FinalName = finalName;
    o.TempName = finalName + ".partial";
    const TIoStatus io = o.File.Open(o.TempName, TBinaryFile::TMode::CreateOrTruncate);
    if (io.Ok()) return true;
    // A missing folder is only shown in the message; it is not added to the Errors list.
    if (io.Code != ENOENT) s.ErrorsMemo.Add(errorPrefix + io.Text);
    ui.ShowTimedMessage(60'000, "Failed to create report file " + finalName);
    o.FailureText = io.Text;
    o.FinalName.clear();
    o.TempName.clear();
    return false;
}

// When FileOrJotter is not 0, the line goes to ResultsSink if one is set, otherwise to the Results
// list, and true is returned. For a file, lines accumulate until the pending text reaches 64 KiB,
// so false comes only from a closed file or a failed write.
bool WriteExportLine(TExportSession& s, std::string_view line) {
    TExportOutput& o = s.ExportOutput;
    if (s.Export.FileOrJotter != 0) {
        if (s.Export.ResultsSink)
            s.Export.ResultsSink(std::string(line));
        else
            s.AddResult(std::string(line));
        return true;
    }
    if (!o.File.IsOpen() || o.WriteFailed) return false;
    o.Pending += line;
    o.Pending += '\n';
    return o.Pending.size() < kFlushBytes || Flush(o);
}

bool FinishExportOutput(TExportSession& s, UserInterface& ui, bool keep) {
    (void)ui;
    TExportOutput& o = s.ExportOutput;
    if (!o.File.IsOpen()) return true;
    // When keep is false, the output is discarded: the temporary file is closed and deleted, and
    // nothing is recorded.
    bool ok = keep && Flush(o);
    // The steps run in order (flush, sync, close, rename), each only after the one before
    // succeeded. Any failure deletes the temporary file and adds FailureText to the Errors list.
    if (ok) {
        TIoStatus io = o.File.Sync();
        if (io.Ok()) io = o.File.Close();
        if (io.Ok()) io = RenameFile(o.TempName, o.FinalName);
        if (!io.Ok()) {
            o.FailureText = io.Text;
            ok = false;
        }
    }
    if (!ok) {
        o.File.Close();
        DeleteFile(o.TempName);
        if (keep) s.ErrorsMemo.Add("ExpData file IO error " + o.FailureText);
    }
    const std::string failure = o.FailureText;
    // The output is reset for the next one, but FailureText is kept so the caller can still report
    // it.
    o = TExportOutput{};
    o.FailureText = failure;
    return ok;
}

} // namespace zebo
