// The listings' lines: tab-separated values in the order of their headers.

#include "core/detector/grading_listings.h"

#include "core/slots/slot_state.h"

namespace zebo {

namespace {

// Every value is followed by a tab, so the next field, or the Error text in the Q line, opens a
// new column.
void Field(std::string& line, int64_t v) {
    line += std::to_string(v);
    line += '\t';
}

// The tab comes first, so each labelled value after the Error text opens its own column and the
// line ends without a trailing tab.
void Labelled(std::string& line, const char* label, int64_t v) {
    line += '\t';
    line += label;
    line += '=';
    line += std::to_string(v);
}

} // namespace

bool ListingHasRoom(const TSlotState& session, int reportLines) {
    // A count of 0 or less turns every listing off.
    return reportLines > 0 && session.ReportMemo1.Count() < static_cast<size_t>(reportLines);
}

std::string QualityListingLine(const std::string& shortName, const TC2rec& t,
                               const TFinderMinute& m, const TQualityContext& c,
                               const std::string& why) {
    std::string line = shortName + "\t";
    Field(line, m.Index);
    Field(line, c.ICIseqNband);
    Field(line, c.bandQratio);
    Field(line, t.Act);
    // Nin minus Act fills the Virt column.
    Field(line, t.Nin - t.Act);
    Field(line, t.Gd);
    Field(line, t.Bad);
    Field(line, t.Qclass);
    // The rule labels sit under the Error header with no tab of their own; the first labelled
    // value supplies the separator.
    line += why;
    Labelled(line, "Qclass", t.Qclass);
    Labelled(line, "GapsBand", c.GapsBand);
    Labelled(line, "MnClstrs/s", c.MnClstrsPerSec);
    Labelled(line, "bandNclstrs", c.bandNclstrs);
    Labelled(line, "ICIseqNband", c.ICIseqNband);
    Labelled(line, "Gd", t.Gd);
    Labelled(line, "Bad", t.Bad);
    Labelled(line, "TempGd", t.tempGd);
    Labelled(line, "TempBad", t.tempBad);
    // Lists -5 whenever the band has sediment noise (SedKHZ non-zero), else 0.
    Labelled(line, "SedNoise", c.SedKHZ != 0 ? -5 : 0);
    Labelled(line, "Act", t.Act);
    Labelled(line, "ActMinus2", t.ActMinus2);
    Labelled(line, "NofBests", t.NofBests);
    Labelled(line, "tGapsFraction", t.tGapsFraction);
    Labelled(line, "PRF", t.PRF);
    Labelled(line, "Ico", t.Ico);
    // A train with ActMinus2 of 0 lists 0 here instead of dividing by zero.
    Labelled(line, "Ico/Act-2", t.ActMinus2 != 0 ? t.Ico / t.ActMinus2 : 0);
    Labelled(line, "MnPk", t.MnPk);
    Labelled(line, "tPkSum", t.tPkSum);
    return line;
}

std::string SpeciesListingRow(const TC2rec& t, const TFinderMinute& m, int band,
                              const TSpeciesMemory& mem, const TSpeciesRun& run) {
    // band is used unchecked as the index into the minute's per-band arrays.
    const size_t b = static_cast<size_t>(band);
    std::string line;
    Field(line, t.Qclass);
    Field(line, static_cast<int>(t.SpClass));
    Field(line, t.sentFmodeF);
    Field(line, t.BandKHz);
    Field(line, m.SedKHZ);
    Field(line, m.MnSonarRisk);
    Field(line, m.ICIseqNband[b]);
    Field(line, m.bandQratio[b]);
    Field(line, m.GapsBand[b]);
    Field(line, t.PriorSonarRisk);
    Field(line, m.bSonRisk[b]);
    Field(line, mem.SonarPossKHZ);
    Field(line, mem.NNPoss ? 1 : 0);
    Field(line, mem.NBPoss ? 1 : 0);
    Field(line, t.tPkSum);
    Field(line, t.MnPk);
    Field(line, t.PRF);
    Field(line, t.NNUpgradeScore);
    Field(line, t.HFunClassNNscore);
    Field(line, t.NBscore);
    Field(line, t.NBnegScore);
    // The NB, BB and N-B columns are differences worked out from the train's scores when the row
    // is built.
    Field(line, t.NBscore - t.NBnegScore);
    Field(line, t.BBscore);
    Field(line, t.BBnegScore);
    Field(line, t.BBscore - t.BBnegScore);
    Field(line, t.NBSum - t.BBsum);
    Field(line, t.WutPosScore);
    Field(line, t.WutNegScore);
    Field(line, t.WUTriskN);
    Field(line, t.SonarScore);
    Field(line, t.HFscore);
    Field(line, run.MnSonarScoreTotal);
    // Every field ends with a tab, so the row ends with one, as the header does.
    return line;
}

void AddListingLine(TSlotState& session, int reportLines, const char* header,
                    const std::string& line) {
    if (!ListingHasRoom(session, reportLines)) return;
    // The header goes only into an empty memo and takes one line of the room: with 5 report lines
    // the memo ends as the header plus four lines.
    if (session.ReportMemo1.Empty()) session.ReportMemo1.Add(header);
    session.ReportMemo1.Add(line);
}

} // namespace zebo
