/*
 * Holds what the command line of dorvena-generate can ask for, and the texts that explain it.
 * ParseGenerateCommand fills a GenerateCommand, whose kind decides what the caller does next: show
 * help or the version, report the problem, or run with the arguments. In the arguments, 0 or an
 * empty string marks an option that was not given, and later steps choose their work by those
 * marks. --import appears in the usage, but the caller handles it before parsing.
 */
#pragma once

#include <string>

#include "results/schedule_order.h"
#include "search/search.h"

namespace dorvena {

// dorvena-generate [--rule list|before-exam] [--order gap|span|retake|crowd] [--window N]
//                  [--ics R FILE] [--csv FILE] [--csv-separator ,|;|tab] [--pdf R FILE]
//                  [--date-counts FILE] PLAN OUTPUT
// dorvena-generate [--rule list|before-exam] --explain [--apply N] PLAN [NEWPLAN]
// dorvena-generate [--rule list|before-exam] --count PLAN
struct GenerateArguments {
  // Never set together with count in a command to run; each of them also excludes the search's
  // output options.
  bool explain = false;
  int applyOffer = 0;  // --apply; 0: none
  // Set exactly when applyOffer is not 0. It may name the plan itself, which is then overwritten
  // with the changed one.
  std::string newPlan;
  bool count = false;
  std::string plan;
  // Empty with --explain and --count, which take no output. Before the search, the caller may
  // replace it in its own copy with the path of an already opened stream.
  std::string output;
  // Found means the order in which the search meets the schedules, so the output needs no second
  // writing.
  ScheduleOrder order = ScheduleOrder::Found;
  // Holds a value even without --window; a window given without the crowd order is refused.
  int crowdWindow = kDefaultCrowdWindow;  // days, with --order crowd
  // Counted from 1 in the chosen order, not in found order: with --order gap, row 1 is the
  // schedule that order puts first. The row to print is counted alike.
  int calendarRow = 0;                    // 0: no calendar file
  // Not empty whenever calendarRow is set, since the parser takes the two together; printFile goes
  // with printRow in the same way.
  std::string calendarFile;
  std::string tableFile;    // --csv; empty: none
  char tableSeparator = 0;  // --csv-separator; 0: as the locale's decimal separator asks
  int printRow = 0;         // --pdf; 0: none
  std::string printFile;
  std::string dateCountsFile;                   // --date-counts; empty: none
  PrepDaysRule rule = PrepDaysRule::ListOrder;  // --rule
};

// The arguments are complete only with Run. With the other kinds parsing ended early, and they
// hold whatever had been read by then.
struct GenerateCommand {
  enum class Kind { Run, Help, Version, BadUsage };
  Kind kind = Kind::Run;
  GenerateArguments arguments;
  std::string problem;  // with BadUsage: what is wrong, for the user
};

// Reads from argv[1] on and reports mistakes through the kind; it prints nothing itself. Existence
// of the files is not tested.
GenerateCommand ParseGenerateCommand(int argc, char** argv);

// Ends with a line break, as the callers print the hint about --help straight after it. An option
// added to the parser needs its place here and in the help below.
inline constexpr const char* kGenerateUsage =
    "Használat: dorvena-generate [--rule SZABÁLY] [--order SORREND [--window N]] [--ics R FÁJL]\n"
    "                            [--csv FÁJL] [--pdf R FÁJL] [--date-counts FÁJL] TERV KIMENET\n"
    "           dorvena-generate [--rule SZABÁLY] --explain [--apply N] TERV [ÚJTERV]\n"
    "           dorvena-generate [--rule SZABÁLY] --count TERV\n"
    "           dorvena-generate --import DÁTUMOK TERV\n";

// --help: the usage, then one line per option.
inline constexpr const char* kGenerateHelp =
    "Megkeresi a TERV fájlba mentett vizsgaterv összes megoldását, és a KIMENET\n"
    "fájlba írja őket, ahogy az ablak Generate! gombja.\n"
    "\n"
    "  --rule SZABÁLY    így számolja a felkészülési időt, --explain és --count mellett\n"
    "                    is (lásd lent; alapból list)\n"
    "  --order SORREND   a megoldássorokat ebben a sorrendben írja (lásd lent)\n"
    "  --window N        a crowd sorrendben N egymást követő napot néz (3–14, alapból 7)\n"
    "  --ics R FÁJL      az R. megoldást (ebben a sorrendben számolva) iCalendar-fájlba írja\n"
    "  --csv FÁJL        a megoldások táblázatát (ebben a sorrendben) CSV-fájlba írja\n"
    "  --csv-separator ELVÁLASZTÓ  a CSV-fájl mezőelválasztója: , ; vagy tab\n"
    "                    (alapból ; ahol a tizedesjel vessző, máshol ,); a\n"
    "                    --date-counts fájlé is\n"
    "  --pdf R FÁJL      az R. megoldást (ebben a sorrendben számolva) nyomtatható\n"
    "                    PDF-fájlba írja\n"
    "  --date-counts FÁJL  CSV-fájlba írja, hány megoldás adja az egyes tantárgyak\n"
    "                    egyes dátumait (tantárgy, dátum, darabszám)\n"
    "  --explain         megmondja, mi adna megoldást (számozott javaslatok) és mi\n"
    "                    akadályozza; megoldható tervnél a sehol sem használt dátumokat;\n"
    "                    fájlt nem ír\n"
    "  --apply N         (--explain mellett) az N. javaslatot alkalmazva az ÚJTERV\n"
    "                    fájlba írja a tervet (lehet maga a TERV is)\n"
    "  --count           kiírja a megoldások számát (2 másodperc alatt pontosan\n"
    "                    vagy becsülve) és a kimenet méretét; fájlt nem ír\n"
    "  --import DÁTUMOK  a DÁTUMOK fájl (CSV, TSV, iCalendar) időpontjait a TERV-hez adja\n"
    "  --help            kiírja ezt a súgót\n"
    "  --version         kiírja a program verzióját\n"
    "\n"
    "Felkészülési idő számítása:\n"
    "  list         a tantárgyak sorrendjében: egy tantárgy felkészülési ideje a lista\n"
    "               minden korábbi tantárgyához képest számít, a vizsgája előtt és után\n"
    "               is; az első tantárgyé sosem\n"
    "  before-exam  minden vizsga előtt: a később sorra kerülő vizsga tantárgyának\n"
    "               felkészülési ideje kell szabadon maradjon előtte, az elsőé is; a\n"
    "               megoldások nem függnek a tantárgyak sorrendjétől\n"
    "\n"
    "Sorrendek (ha ezután is egyenlőség marad, a megtalálás sorrendje dönt):\n"
    "  gap     a legnagyobb legkisebb hézag elöl, aztán a legrövidebb időszak\n"
    "  span    a legrövidebb időszak elöl, aztán a legnagyobb hézag\n"
    "  retake  a legtöbb ismétlési lehetőséget hagyó elöl, aztán a legnagyobb hézag\n"
    "  crowd   a legkevésbé zsúfolt elöl (a legzsúfoltabb N egymást követő napon a\n"
    "          legkevesebb vizsga), aztán a legnagyobb hézag\n"
    "\n"
    "Kilépési kód: 0 kész, 1 hiba (--explain: nincs megoldás), 2 hibás argumentum\n"
    "(--apply: nincs ilyen javaslat),\n"
    "130 és 143 leállítva (SIGINT, SIGTERM).\n";

}  // namespace dorvena
