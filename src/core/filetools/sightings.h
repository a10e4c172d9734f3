#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zebo {

struct TSlotState;
class UserInterface;

// Visual sightings (or other annotations) stored in ZB3 files: up to six one-byte codes in each
// minute record (bytes 26..31) and the names of the user codes 246..255 in the header
// (bytes 360..439), so that the display, the minute summaries and the data export show them.

// The sightings table as pasted into the Results list. Sighting lines come first: each begins
// with a digit, a space or another character not above "9" and holds the minute number in
// characters 1..8 (or a "YYYY-MM-DD HH:MM" time in characters 1..16), one separator, and the
// code in the next three characters. The first line that begins above "9" and the lines after
// it name the codes 246, 247, ... in turn (their first 8 characters). Blank lines are passed
// over.
struct TSightingsTable {
    std::vector<int64_t> Minutes;   // ascending; equal minutes keep their table order
    std::vector<int> Codes;         // 0..255
    std::vector<std::string> Names; // ISO 8859-1, at most 8 bytes, at most 10 (codes 246..255)
    bool Empty() const { return Minutes.empty(); }
};

struct TSightingsParse {
    bool Ok = false;
    TSightingsTable Table;
    int Line = 0; // the line (from 1) that could not be read
    std::string Error;
    int FirstOutOfOrderLine = 0; // a line before an earlier minute: the table was sorted
};

// Reads the whole table before any file is touched. Lines are UTF-8 (the Results list).
TSightingsParse ParseSightingsTable(const std::vector<std::string>& lines);

enum class TSightingsOutcome {
    Written,     // names and sightings written, the other minutes' sightings cleared
    Erased,      // every sighting of the file cleared
    OutsideSpan, // no sighting falls in the file's logged minutes: left as it is
    NotZB3,      // not a ".ZB3" file by its extension: passed over
    OldVersion,  // a ZB3 file before version 2, whose minute records hold no sightings
    Failed       // not opened, or a write failed (Error says which)
};

struct TSightingsFile {
    std::string Path;
    TSightingsOutcome Outcome = TSightingsOutcome::Failed;
    int Sightings = 0;      // codes written
    int Dropped = 0;        // a seventh and later sighting of one minute
    int MinutesChanged = 0; // minute records whose bytes changed
    std::string Error;
};

struct TSightingsRun {
    std::vector<TSightingsFile> Files;
    bool Ok() const;
};

// Writes the table into each of `paths` (an empty table erases every sighting), one file at a
// time through slot 1, which is closed afterwards. Every changed minute record and the name
// block go through the repair journal and are read back. The table's names become the user
// codes' names in use. All slots are closed first.
// `beforeFile` (the file's index from 0) comes before each file.
TSightingsRun WriteSightingsToFiles(TSlotState& s, UserInterface& ui, const TSightingsTable& table,
                                    const std::vector<std::string>& paths,
                                    const std::function<void(size_t)>& beforeFile = {});

// The Results page's "Add sightings to ZB3 files" button and the label above the pages.
struct TSightingsControls {
    std::string AddSightingsDataBtnCaption = "Add sightings to ZB3 files";
    std::string BigLbl;
    int ResultsPageRequests = 0;
};

// The caption the button shows while file k (from 0) of `chosen` paths is written.
std::string SightingsButtonCaption(size_t k, size_t chosen);
// The name proposed for the saved sightings list of `firstPath`: its folder, "Sightings " and
// its name, ".txt".
std::string SightingsSaveName(const std::string& firstPath);
// The question asked before an empty table erases the sightings of `files` chosen files.
std::string EraseSightingsQuestion(size_t files);

// AddSightingsDataBtnClick: asks whether the sightings are in Results, asks for the ZB3 files,
// reads the whole table (a line that cannot be read stops the command before any file is
// changed, naming the line), asks before an empty table erases, writes, and offers to save the
// Results list as text. False when nothing was written or something failed.
bool AddSightingsDataBtnClick(TSlotState& s, UserInterface& ui, TSightingsControls& c);

} // namespace zebo
