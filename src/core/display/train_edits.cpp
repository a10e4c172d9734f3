// The train edits of the pop-up menu and "Mark this minute".
#include "core/display/train_edits.h"

#include "core/display/display_session.h"
#include "core/display/record_edits.h"
#include "core/display/screen_model.h"
#include "core/display/time_text.h"

#include "core/datafiles/zb3_format.h"
#include "core/shell/file_system.h"
#include "core/shell/user_interface.h"
#include "core/slots/record_reader.h"

#include <algorithm>
#include <array>

namespace zebo {

namespace {

bool IsMarkEdit(TTrainEdit e) {
    return e == teMark || e == teUnmark;
}

const char* QualityText(int q, bool declassify) {
    static constexpr std::array<const char*, 4> mark = {"\t?\t", "\tLo\t", "\tMod\t", "\tHi\t"};
    static constexpr std::array<const char*, 4> declass = {"\t? \t", "\tLo \t", "\tMod \t",
                                                           "\tHi \t"};
    return (declassify ? declass : mark)[static_cast<size_t>(q & 3)];
}

std::string SpeciesText(const TDisplaySession& s, const uint8_t* r, bool declassify) {
    static constexpr std::array<const char*, 5> words = {"NBHF", "Dol", "unclassed", "Sonar",
                                                         "SonarRisk"};
    if (declassify && s.Filters.EncSpInUse) return s.SpeciesNames[r[zb3::kEncSpN]] + "  ";
    const int sp = zb3::SpClass(r);
    if (sp >= static_cast<int>(words.size())) return {};
    return std::string(words[static_cast<size_t>(sp)]) + (declassify ? " \t" : "\t");
}

// The column of the edit line that says what was done, and the change of each record.
struct TTrainChange {
    std::string Part;
    int Byte = zb3::kQuality;
    uint8_t AndMask = 0xFF; // the new byte is (old and AndMask) or OrBits, or Value when set
    uint8_t OrBits = 0;
    int Value = -1;
};

TTrainChange ChangeOf(const TDisplaySession& s, TTrainEdit e, const uint8_t* found, int train) {
    const bool declassify = !IsMarkEdit(e);
    const int q = zb3::Qn(found);
    const uint8_t b36 = found[zb3::kQuality];
    const std::string sp = SpeciesText(s, found, declassify);
    const std::string qt = QualityText(q, declassify);
    const std::string f = std::to_string(train);
    // Species are set in the found record's byte 36, and that one value goes to every record.
    const auto species = [&](const char* word, int spClass) {
        return TTrainChange{sp + word + qt + f, zb3::kQuality, 0xFF, 0,
                            (b36 & 0x0F) + 16 * spClass};
    };
    switch (e) {
    case teMark:
        return {sp + "marked" + qt + f, zb3::kWUTrisk, 0xFF, kMarkBit, -1};
    case teUnmark:
        return {sp + "unmarked" + qt + f, zb3::kWUTrisk, 0x7F, 0, -1};
    case teNBHF:
        return species("NBHF", 0);
    case teDolphin:
        return species("Dolphin", 1);
    case teSonar:
        return species("Sonar", 3);
    case teRemoveSpecies:
        if (s.Filters.EncSpInUse) return {sp + " to unclassed  " + qt + f, zb3::kEncSpN, 0, 0, 0};
        return species(" to unclassed  ", 2);
    case teLowerQuality:
        if (q == 0) return {"", zb3::kQuality, 0xFF, 0, b36};
        return {"Q" + std::to_string(q) + "\tQ" + std::to_string(q - 1) + "\t\t" + f, zb3::kQuality,
                0xFF, 0, b36 - 1};
    case teTrash:
        return {"Q" + std::to_string(q) + "\tQtrash\t" + f, zb3::kTrainNumber, 0xFF, 0, rcDeleted};
    }
    return {};
}

void AddEditLine(TDisplaySession& s, const std::string& line) {
    if (!s.EditHeaderWritten) {
        s.AddResult(kEditLogHeader);
        s.EditHeaderWritten = true;
    }
    s.AddResult(line);
}

// The walk over the train's records: from the found record to the end of its minute, buffer
// by buffer. Every record that is not a click of a train (deleted, 252, 253 and the invalid
// classes) is passed over: only a minute record or the end stops the walk.
bool ChangeTrain(TDisplaySession& s, UserInterface& ui, int slot, int train, const TTrainChange& c,
                 TRecordEditor& ed) {
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    int j = f.BufPosn - f.RecBytes;
    for (;;) {
        if (j + f.RecBytes > f.NumRead) {
            f.BufPosn = j;
            if (!ed.NextBuffer(s, ui, slot)) return false;
            j = f.BufPosn;
            if (j + f.RecBytes > f.NumRead) break; // the data end without an end record
        }
        uint8_t* r = f.FBuf.data() + j;
        const int cls = r[f.RecBytesMinus1];
        if (cls == rcMinute || cls == rcEnd) break;
        if (cls == train) {
            uint8_t& b = r[c.Byte];
            b = c.Value >= 0 ? static_cast<uint8_t>(c.Value)
                             : static_cast<uint8_t>((b & c.AndMask) | c.OrBits);
        }
        j += f.RecBytes;
    }
    f.BufPosn = j;
    return ed.Flush();
}

TEditResult TrainEdit(TDisplaySession& s, UserInterface& ui, int slot, const TRecTime& t,
                      TTrainEdit edit, int expectedTrain) {
    // The edits never fall back to another file when the pointer is over none.
    if (slot < 1 || slot > kMaxSlots) return RefuseEdit(ui, kNotOverZB3);
    TFileRec& f = s.Fs[static_cast<size_t>(slot)];
    if (const std::string why = EditRefusal(f, kNotOverZB3); !why.empty())
        return RefuseEdit(ui, why);

    // Locate: the first record the reader delivers at or after t.
    f.NRtypeN = rcEnd;
    SeekSlot(s, ui, slot, t.Mn, std::clamp(t.FiveMuSec, 0, kTicksPerMinute - 1));
    if (f.NRtypeN == rcMinute)
        return RefuseEdit(ui, "Start of minute found.  No change made", true);
    const int train = f.NRtypeN;
    if (!f.InPlay || !zb3::IsTrainClass(train) || f.BufPosn < f.RecBytes)
        return RefuseEdit(ui, "Train not identified.  No change made", true);
    if (expectedTrain != 0 && train != expectedTrain)
        return RefuseEdit(ui, "The click found at " + FullTimeText(f.NrTime) +
                                  " belongs to train " + std::to_string(train) + ", not to train " +
                                  std::to_string(expectedTrain) + ": no change made");

    const TRecTime found = f.NrTime;
    const TTrainChange c = ChangeOf(s, edit, f.FBuf.data() + f.BufPosn - f.RecBytes, train);
    TRecordEditor ed(f, "train " + std::to_string(train) + " edit at " + FullTimeText(found));
    if (!ChangeTrain(s, ui, slot, train, c, ed)) return FailedEdit(s, ui, ed.Error());

    // The edit line only once the file holds the change.
    TEditResult r;
    r.Status = TEditResult::esDone;
    r.Train = train;
    r.Found = found;
    r.RecordsChanged = ed.RecordsChanged();
    r.LogLine = "Edit:\t" + f.ShortName + "\t" + FullTimeText(found, s.ForceDateTimeToString) +
                "\t" + c.Part + "\t";
    AddEditLine(s, r.LogLine);
    return r;
}

} // namespace

TRecTime EditPointerTime(const TDisplaySession& s, int pointerX) {
    TRecTime t = PixelToTime(s, pointerX);
    const int64_t back = 4 * OnePixelTicks(s.Display);
    t.FiveMuSec = static_cast<int32_t>(std::max<int64_t>(0, t.FiveMuSec - back));
    return t;
}

TEditResult MarkClick(TDisplaySession& s, UserInterface& ui, int slot, const TRecTime& t,
                      TTrainEdit edit, int expectedTrain) {
    if (!IsMarkEdit(edit)) return declassifyClick(s, ui, slot, t, edit, expectedTrain);
    return TrainEdit(s, ui, slot, t, edit, expectedTrain);
}

TEditResult declassifyClick(TDisplaySession& s, UserInterface& ui, int slot, const TRecTime& t,
                            TTrainEdit edit, int expectedTrain) {
    if (IsMarkEdit(edit)) return MarkClick(s, ui, slot, t, edit, expectedTrain);
    if (s.Filters.EncSpInUse && edit != teRemoveSpecies)
        return RefuseEdit(ui, "While an encounter classifier is in use you can only remove a "
                              "species classification");
    return TrainEdit(s, ui, slot, t, edit, expectedTrain);
}

TEditResult Markthisminute1Click(TDisplaySession& s, UserInterface& ui, int64_t minute) {
    // "Mark this minute" works on slot 2, whatever band the pointer is over.
    TFileRec& f = s.Fs[2];
    if (const std::string why = EditRefusal(f, kOnlyFile2); !why.empty())
        return RefuseEdit(ui, why);
    SeekSlot(s, ui, 2, minute, 0);
    TRecordEditor ed(
        f, "minute marked at " +
               FullTimeText(
                   TRecTime{static_cast<int32_t>(std::clamp<int64_t>(minute, 0, INT32_MAX)), 0}));
    const bool writeBack = s.WriteBack;
    s.WriteBack = false;
    bool ok = true;
    // One record at a time, so that every refill of the buffer happens here, after its changes
    // are written.
    while (f.InPlay && ok) {
        if (f.BufPosn + f.RecBytes > f.NumRead) {
            ok = ed.NextBuffer(s, ui, 2);
            if (!ok || f.NumRead < f.RecBytes) break;
        }
        const bool delivered = DecodeRecord(s, ui, 2);
        if (!f.InPlay || f.NRtypeN == rcMinute) break;
        if (delivered && f.NRtypeN < rcFirstInvalid)
            f.FBuf[static_cast<size_t>(f.BufPosn - f.RecBytes + zb3::kWUTrisk)] |= kMarkBit;
    }
    if (ok) ok = ed.Flush();
    s.WriteBack = writeBack;
    if (!ok) return FailedEdit(s, ui, ed.Error());
    TEditResult r;
    r.Status = TEditResult::esDone;
    r.RecordsChanged = ed.RecordsChanged();
    return r;
}

} // namespace zebo
