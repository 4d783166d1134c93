// The manual page against the program: the same options with the same arguments, and a page that
// man renders without a complaint.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using OptionSet = std::set<QString>;

// Failures are non-fatal EXPECTs, so the output is still read and returned after a timeout or a
// nonzero exit. Standard error goes to `errors` only when a pointer is given.
QString RunProgram(const QString& program, const QStringList& args, const QProcessEnvironment& environment,
                   QString* errors = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(20000)) << qPrintable(program);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(program);
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// If the page cannot be opened this returns an empty string, and the option comparison then fails
// for every --help option.
QString ManualPage()
{
    QFile file(QStringLiteral(TOVIN_MANUAL_PAGE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TOVIN_MANUAL_PAGE;
    return QString::fromUtf8(file.readAll());
}

// "-h, --help", "--screenshot <file>": each name with its argument, as --help shows them.
void AddOptions(OptionSet& options, const QString& column)
{
    for (const QString& option : column.split(QLatin1Char(','), Qt::SkipEmptyParts))
        options.insert(option.simplified());
}

// The first column of the "Options:" block of --help.
OptionSet HelpOptions(const QString& help)
{
    OptionSet options;
    bool inOptions = false;
    // Matches a two-space indent, then text starting with '-' and a non-space, lazily up to the
    // first double space (the gap before the description) or the line end. For example, "  -h,
    // --help  Displays help" captures "-h, --help".
    static const QRegularExpression optionLine(QStringLiteral("^  (-\\S.*?)(?:  |$)"));
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        // "Options:" turns the block on and any unindented line turns it off. Indented lines
        // inside the block are matched; a wrapped description line does not start with "-" after
        // the indent, so it is not matched.
        if (line == QLatin1String("Options:"))
            inOptions = true;
        else if (!line.startsWith(QLatin1Char(' ')))
            inOptions = false;
        else if (const auto match = optionLine.match(line); inOptions && match.hasMatch())
            AddOptions(options, match.captured(1));
    }
    return options;
}

// The tag lines after .TP in the OPTIONS section: .B/.BR set names in bold, .BI an argument in
// italics, which --help writes as <argument>.
OptionSet PageOptions(const QString& page)
{
    OptionSet options;
    const QStringList lines = page.split(QLatin1Char('\n'));
    // A word is either a quoted string (without its quotes) or a run of non-spaces.
    static const QRegularExpression word(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    bool inOptions = false;
    // The loop stops one line short because the tag is read from the line after each .TP.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Each .SH line decides the section, so .TP entries outside ".SH OPTIONS" are skipped.
        if (lines[i].startsWith(QLatin1String(".SH")))
            inOptions = lines[i] == QLatin1String(".SH OPTIONS");
        if (!inOptions || lines[i] != QLatin1String(".TP"))
            continue;
        QString tag = lines[i + 1];
        const QString macro = tag.section(QLatin1Char(' '), 0, 0);
        // The troff escape "\-" becomes a plain hyphen, so names match what --help prints.
        tag = tag.section(QLatin1Char(' '), 1).replace(QLatin1String("\\-"), QLatin1String("-"));
        QString column;
        int index = 0;
        for (auto it = word.globalMatch(tag); it.hasNext(); ++index) {
            const auto match = it.next();
            const QString text = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
            const bool italic = macro == QLatin1String(".BI") && index % 2 == 1;
            column += italic ? QStringLiteral(" <%1>").arg(text.trimmed()) : text;
        }
        AddOptions(options, column);
    }
    return options;
}

TEST(TovinManualPage, HasTheOptionsOfHelp)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString help = RunProgram(QStringLiteral(TOVIN_PATH), {QStringLiteral("--help")}, environment);
    const OptionSet fromHelp = HelpOptions(help);
    const OptionSet fromPage = PageOptions(ManualPage());
    ASSERT_TRUE(fromHelp.count(QStringLiteral("--screenshot <file>"))) << qPrintable(help);

    // Checked in both directions, so an option missing from either side fails.
    for (const QString& option : fromHelp)
        EXPECT_TRUE(fromPage.count(option)) << "not in the manual page: " << qPrintable(option);
    for (const QString& option : fromPage)
        EXPECT_TRUE(fromHelp.count(option)) << "not in --help: " << qPrintable(option);
}

TEST(TovinManualPage, RendersWithoutWarnings)
{
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (man.isEmpty())
        GTEST_SKIP() << "man is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed locale and width make man's output independent of the terminal and the machine
    // running the test.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    QString warnings;
    const QString text = RunProgram(man,
                                    {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                     QStringLiteral("-l"), QStringLiteral(TOVIN_MANUAL_PAGE)},
                                    environment, &warnings);
    // Anything man writes to standard error counts as a warning.
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings);
    // The rendered text must include the EXIT STATUS section.
    EXPECT_TRUE(text.contains(QLatin1String("EXIT STATUS"))) << qPrintable(text);
}

} // namespace
