<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="hu_HU">
<context>
    <name>Calendar</name>
    <message>
        <source>január</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>február</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>március</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>április</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>május</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>június</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>július</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>augusztus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>szeptember</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>október</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>november</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>december</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. nap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2 %3. – nincs ilyen nap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2 %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, vizsga</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vasárnap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hétfő</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kedd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>szerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>csütörtök</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>péntek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>szombat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2 %3., %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Szo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Diagnosis</name>
    <message>
        <source>A feladatnak van megoldása.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: nincs egyetlen kijelölt napja sem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… és még %1 további tantárgy, amelynek nincs kijelölt napja.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 és %2: minden napjuk ugyanarra a napra esik, %2 felkészülési ideje viszont %3 nap.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 és %2: a napjaik legfeljebb %3 nap távolságra vannak egymástól, %2 felkészülési ideje viszont %4 nap.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… és még %1 további pár.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nem sikerült %1 minden tantárgypárt megvizsgálni.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nem sikerült %1 eldönteni, hogy a tantárgyak mind elhelyezhetők-e.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 együtt nem helyezhetők el. Nem sikerült %2 kideríteni, hogy közülük melyek zárják ki egymást.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 együtt nem helyezhetők el, bár bármelyiküket elhagyva a többi elhelyezhető.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Miért nincs megoldás:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egyetlen változtatás nem elég; együtt ezek adnak megoldást:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egymagában megoldást adó változtatást nem találtam; együtt ezek adnak megoldást:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nem találtam megoldást adó változtatást.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nem sikerült %1 megoldást adó változtatást találni.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egyetlen változtatás nem elég, és nem találtam olyan változtatásokat sem, amelyek együtt megoldást adnának.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egyetlen változtatás nem elég, és nem sikerült %1 olyan változtatásokat találni, amelyek együtt megoldást adnak.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egyetlen változtatás nem elég, és legfeljebb %1 változtatásból álló megoldást sem találtam.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: új nap kijelölése: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: új nap kijelölése: %2 vagy bármelyik korábbi nap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: új nap kijelölése: %2 vagy bármelyik későbbi nap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: új nap kijelölése: %2 (vagy bármelyik nap %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: új nap kijelölése: %2 (vagy bármelyik más nap)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: legfeljebb %2 nap felkészülési idő %3 helyett</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ezek a dátumok egyik megoldásban sem szerepelnek: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ezeket a dátumokat minden megoldás tartalmazza: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minden kijelölt dátum szerepel legalább egy megoldásban.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nem sikerült %1 minden dátumot megvizsgálni.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>legkésőbb %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>legkorábban %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 és %2 között</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> és </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 másodperc alatt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a leállításig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. tantárgy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>„%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>„%1” (%2. tantárgy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ezek közül bármelyik változtatás egymagában megoldást ad:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Generate</name>
    <message>
        <source>Leállítva: %1 megoldást találtam.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenerateArguments</name>
    <message>
        <source>fölösleges argumentum: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ismeretlen kapcsoló: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hiányzik a TERV és a KIMENET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hiányzik a KIMENET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: csak egyszer adható meg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: megoldásszám és fájlnév kell utána</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: 1-től kezdődő megoldásszám kell, ez nem az: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik az értéke (%2, %3, %4 vagy %5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2, %3, %4 vagy %5 kell, ez nem az: %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik a napok száma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 és %3 közötti napszám kell, ez nem az: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: fájlnév kell utána</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 csak %2 mellett adható meg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 mellett nem adható meg %2, %3, %4 és %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik a TERV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik az értéke (%2 %3 vagy %4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 %3 vagy %4 kell, ez nem az: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik a javaslat száma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: 1-től kezdődő javaslatszám kell, ez nem az: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik az ÚJTERV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: hiányzik az értéke (%2 vagy %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 vagy %3 kell, ez nem az: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 csak %2 vagy %3 mellett adható meg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 mellett nem adható meg %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenerateChoices</name>
    <message>
        <source>A megoldásban nincs vizsga</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--pdf: nincs %1. megoldás (%2 van)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--ics: nincs %1. megoldás (%2 van)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--apply: nincs %1. javaslat (%2 van)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alkalmazva: %1. %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenerateCommand</name>
    <message>
        <source>Nincs elég memória.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Nap kijelölése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kijelölés törlése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Felkészülési napok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beállítások</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dátumok importálása</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Javaslat alkalmazása</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgy átnevezése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgy törlése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgy áthelyezése</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>az esemény le van mondva</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>az eseménynek nincs neve (SUMMARY)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>az eseménynek nincs kezdete (DTSTART)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a dátum nem értelmezhető: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>az ismétlődést nem tudom követni, csak az első alkalom kerül be: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>az ismétlődésből csak az első %1 alkalom kerül be</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a dátum nincs a terv éveiben (%1–%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>az esemény nincs lezárva (END:VEVENT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A fájlban nincs felhasználható sor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. sor: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nem találom a tantárgy és a dátum oszlopát</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hiányzik a tantárgy neve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hiányzik a dátum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A fájl túl nagy: legfeljebb 16 MiB olvasható be.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A fájl nem szöveg: nulla bájtot tartalmaz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A fájl nem UTF-8 kódolású szöveg.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a terv már %1 tantárgyat tartalmaz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a tantárgynak már %1 dátuma van</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a terv már %1 dátumot tartalmaz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nincs új dátum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (új tantárgy): %2 dátum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 dátum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kihagyott sorok: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… és még %1 kihagyott sor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 – Dorvena</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Modules</name>
    <message>
        <source>a program saját mappája nem állapítható meg</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Overview</name>
    <message>
        <source>%1 (%2 megoldás, kijelölt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 megoldás)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (kijelölt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, ma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>az első %1 megoldás alapján</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfWriter</name>
    <message>
        <source>A PDF-író nem tölthető be: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlanFile</name>
    <message>
        <source>A kimeneti fájl maga a tervfájl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. sor: %2 tantárgy van, több a megengedett %3 tantárgynál</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. sor: egy tantárgynak %2 dátuma van, több a megengedett %3 dátumnál</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. sor: összesen %2 dátum van, több a megengedett %3 dátumnál</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrepDaysRule</name>
    <message>
        <source>A tantárgyak sorrendjében</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minden vizsga előtt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Felkészülési idő: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsCsv</name>
    <message>
        <source>Nincs exportálható megoldás</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsModel</name>
    <message>
        <source>Tantárgyak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kattintásra: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsStore</name>
    <message>
        <source>Nincs elég memória az összes megoldás megtartásához</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultsView</name>
    <message>
        <source>Megtalálás sorrendjében</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legnagyobb legkisebb szünet elöl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legrövidebb időszak elöl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nincs exportálható megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A megoldásban nincs vizsga</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ismétlési lehetőség</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legkevésbé zsúfolt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. megoldás – minden tantárgyból marad ismétlési lehetőség</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. megoldás – ismétlési lehetőség nélkül: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legkisebb szünet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Időtartam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legzsúfoltabb %1 nap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ismétlés nélkül</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduleCount</name>
    <message>
        <source>%1 bájt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kb. %1 megoldás (%2 – %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A megoldások száma nem becsülhető meg időben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A kimenet %1 bájt lesz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A kimenet kb. %1 lesz.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A kimenet kb. %1 lesz (%2 megoldás). Folytatja?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leállítva: az első %1 megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 nap</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScheduleFilter</name>
    <message>
        <source>Nincs elég memória a megoldások szűréséhez.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SchedulePrint</name>
    <message>
        <source>%1. megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dátum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Napok az előző vizsga óta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Az első %1 megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorszám</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>még nem mentett terv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terv: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorrend: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rögzített dátumok: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Ez a tantárgy már szerepel: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Subjects</name>
    <message>
        <source>%1 – %2 nap, felkészülés: %3 nap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Törli a(z) „%1” tantárgyat és %2 megjelölt napját?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TablePainter</name>
    <message>
        <source>A PDF lapjai nem rajzolhatók meg.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>A fájl nagyobb a megengedett %1 bájtnál</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Timeline</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kijelölt, rögzített</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kijelölt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rögzített</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vizsga: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>felkészülés: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 megoldás (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A táblázatból kiszűrt megoldás (%1): %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (eltér: %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolLocale</name>
    <message>
        <source>A területi beállításokat olvasó modul nem tölthető be: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::AboutWindow</name>
    <message>
        <source>Dorvena csapat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Dorvena név a „vizsganaptár” szó fölött, fehér betűkkel kék alapon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzió: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::CheckPlanWindow</name>
    <message>
        <source>Terv ellenőrzése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Az ellenőrzés eredménye</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Javaslatok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alkalmazás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. javaslat alkalmazása</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::HelpWindow</name>
    <message>
        <source>Súgó</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tartalom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Felhasználói útmutató</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A felhasználói útmutató nem található itt: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::ImportPreviewWindow</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mégse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dátumok importálása</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A fájl nem ad új dátumot a tervhez.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hozzáadandó: %1 új tantárgy, %2 dátum.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hozzáadandó tantárgyak és dátumok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (új tantárgy): %2 dátum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 dátum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kihagyott sorok: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kihagyott sorok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… és még %1 kihagyott sor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beolvasott sorok: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgyak és dátumok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::MainWindow</name>
    <message>
        <source>Talált megoldások: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eltelt idő: %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Előző hónap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Év</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hónap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Felkészülési napok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Felkészülési napok léptetése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Következő hónap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Terv ellenőrzése…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A terv ellenőrzése…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menti a változásokat?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helyreállítja a mentetlen tervet?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A terv fájlja: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helyreállítás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A mentetlen terv nem olvasható be, csak elvethető.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elvetés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dátumok importálása…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dátumok (*.csv *.tsv *.txt *.ics)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Táblázat (*.csv *.tsv *.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naptár (*.ics)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minden fájl (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Szerkesztés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visszavonás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Mégis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visszavonás: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Mégis: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A mentetlen tervről nem készülhet helyreállítási másolat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dorvena terv (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kimeneti fájl: %1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mentés &amp;másként…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tantárgyak…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nézet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Áttekintés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Felkészülési idő számítása</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kiírva: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kész: %1, hátravan kb. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A megoldások számolása…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::OverviewWindow</name>
    <message>
        <source>Megmutatja a tantárgyat és a hónapot a főablakban</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Áttekintés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Előző hónap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Következő hónap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jelmagyarázat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::PrintChoiceWindow</name>
    <message>
        <source>A &amp;kijelölt megoldás, napokkal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Táblázat az első</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mégse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mi kerüljön a lapra?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A táblázat megoldásainak száma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>megoldásról</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legfeljebb %1 megoldás kerülhet a táblázatba.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::ProgressWindow</name>
    <message>
        <source>Leállítás</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::ResultsWindow</name>
    <message>
        <source>Exportálás…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Megoldások</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorrend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sorrend:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iCalendar (*.ics)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Csak ezzel a dátummal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 ×</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Szűrés törlése: %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Szűrés törlése</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nincs ilyen megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2 megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nyomtatás…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-fájlba írja, ami a lapra kerülne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A megoldások táblázata táblázatkezelőnek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF-dokumentum (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV-táblázat (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A nyomtató nem fogadta a lapokat.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Napok:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egymást követő napok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A legkevésbé zsúfolt sorrend és a legzsúfoltabb napok oszlopa ennyi egymást követő napon számolja a vizsgákat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Csak ezzel a dátummal: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idővonal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Össze&amp;hasonlítás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Összehasonlítás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legfeljebb %1 megoldás rögzíthető az összehasonlításhoz. Előbb vegyen le egyet: kattintson a címkéjére az idővonalon, vagy ott nyomja meg a Delete billentyűt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rögzíti a kijelölt megoldást az idővonalon, hogy a többi mellett látszódjon, legfeljebb hármat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::SettingsWindow</name>
    <message>
        <source>Tantárgynevek</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soronként egy tantárgy, az első sor után</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A kimeneti fájl neve</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::SpinArrows</name>
    <message>
        <source>Fel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::SubjectsWindow</name>
    <message>
        <source>Átne&amp;vezés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Törlés…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fe&amp;ljebb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le&amp;jjebb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bezárás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgyak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tantárgyak, a sorrendjükben:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ú&amp;j név:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Új név</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Átnevezés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Törlés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feljebb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lejjebb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bezárás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tantárgyak, a sorrendjükben:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Új név:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A sorrend számít: egy tantárgy felkészülési napjai az előtte állóktól választják el.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>dorvena::TimelineWidget</name>
    <message>
        <source>Idővonal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Levétel: %1 megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Levétel: a táblázatból kiszűrt megoldás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egy rögzített megoldást a címkéjére kattintva vagy a helyi menüből lehet levenni, a legutóbbit pedig a Delete billentyű.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalProgress</name>
    <message>
        <source>%1 megoldás, kész: %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 megoldás, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
