/*
 * Looks texts up in gettext catalogues and chooses the language they come from. Lookups first pass
 * through Bind, which settles the catalogue folder and ties the text domain to it; folder and flag
 * are shared state. The language itself is held in the process's LC_MESSAGES locale and LANGUAGE
 * variable, which UseDesktopLanguage and UseLanguage set and CurrentLanguage reads back. Fill
 * works on any format, translated or not.
 */
#include "platform/framework/translation.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
constexpr const char* kDomain = "daubery";

std::string& Folder()
{
    static std::string folder;
    return folder;
}

bool& Bound()
{
    static bool bound = false;
    return bound;
}

std::string ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool IsDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string FindFolder()
{
    const std::string here = ProgramFolder();
    // With the program in /usr/bin, the second candidate is /usr/share/locale. An unknown program
    // folder would turn the candidates into paths from the root, hence the test for empty.
    for (const std::string& candidate : {here + "/locale", here + "/../share/locale"})
        if (!here.empty() && IsDirectory(candidate))
            return std::filesystem::weakly_canonical(candidate).string();
    return DAUBERY_LOCALEDIR;
}

void Bind()
{
    if (Bound())
        return;
    // A folder given through SetCatalogueFolder is kept; an empty one starts the search again.
    if (Folder().empty())
        Folder() = FindFolder();
    bindtextdomain(kDomain, Folder().c_str());
    // Whatever the character type of the locale, the program's strings are UTF-8.
    bind_textdomain_codeset(kDomain, "UTF-8");
    Bound() = true;
}

bool IsEnglishName(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0 || name == "en" ||
           name.rfind("en_", 0) == 0;
}

// Where LC_MESSAGES can stand for a language whose locale is not installed: gettext
// then follows LANGUAGE, which the C locale alone would ignore.
bool UseNeutralMessagesLocale()
{
    return std::setlocale(LC_MESSAGES, "C.UTF-8") || std::setlocale(LC_MESSAGES, "C.utf8");
}

bool HasCatalogue(const std::string& language)
{
    // "pt_BR.UTF-8" is cut to "pt_BR", then tried as "pt_BR" and as "pt".
    const std::string base = language.substr(0, language.find_first_of(".@"));
    for (const std::string& name : {base, base.substr(0, base.find('_'))})
        if (std::filesystem::exists(CatalogueFolder() + "/" + name + "/LC_MESSAGES/" + kDomain + ".mo"))
            return true;
    return false;
}

const char* EnvValue(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
} // namespace

const char* Tr(const char* english)
{
    // gettext answers an empty id with the catalogue's header, so "" must not reach it.
    if (!english || !*english)
        return english;
    Bind();
    return dgettext(kDomain, english);
}

std::string Tr(std::string_view english)
{
    // A view need not end in a zero, so it is copied first. Without a translation gettext returns
    // the pointer it was given, so the result becomes a string while that copy still lives.
    return Tr(std::string(english).c_str());
}

std::string TrN(const char* singular, const char* plural, unsigned long n)
{
    Bind();
    return dngettext(kDomain, singular, plural, n);
}

std::string Fill(std::string_view format, std::initializer_list<std::string_view> args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = next;
        std::size_t number = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            number = number * 10 + static_cast<std::size_t>(format[j++] - '0');
        // Digits count only when a "$" follows. In "%5d" they do not, so the scan steps back and
        // the "%" is copied as plain text.
        const bool numbered = j > i + 1 && j < format.size() && format[j] == '$';
        if (numbered) {
            // "%0$s" wraps round to a huge index, which the size test below then drops.
            index = number - 1;
            ++j;
        } else {
            j = i + 1;
        }
        if (j < format.size() && (format[j] == 's' || format[j] == 'd')) {
            // Numbered placeholders leave the running count alone: "%2$s %s" with a and b gives "b
            // a".
            if (!numbered)
                ++next;
            if (index < args.size())
                out += args.begin()[index];
            i = j;
            continue;
        }
        out += '%';
    }
    return out;
}

void UseDesktopLanguage()
{
    std::setlocale(LC_ALL, "");
    // A locale named but not installed leaves the C locale, which would show English:
    // the language the user named still chooses the catalogue.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0) {
        const char* named = EnvValue("LC_ALL");
        if (!named)
            named = EnvValue("LC_MESSAGES");
        if (!named)
            named = EnvValue("LANG");
        // The order matters: the neutral locale is set even where LANGUAGE already exists, since
        // gettext needs it to follow that variable; only then is the user's own LANGUAGE left as
        // it is.
        if (named && !IsEnglishName(named) && UseNeutralMessagesLocale() && !EnvValue("LANGUAGE"))
            setenv("LANGUAGE", named, 1);
    }
    // Numbers are read and written in one form whatever the desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    Bind();
}

bool UseLanguage(const std::string& language)
{
    Bind();
    if (IsEnglishName(language)) {
        unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
        return true;
    }
    // Both tests come before LANGUAGE is touched, and a failed setlocale changes nothing, so a
    // refusal leaves the language as it was.
    if (!HasCatalogue(language) || !UseNeutralMessagesLocale())
        return false;
    setenv("LANGUAGE", language.c_str(), 1);
    // gettext forgets the texts it looked up when the locale is set again.
    UseNeutralMessagesLocale();
    return true;
}

void SetCatalogueFolder(const std::string& folder)
{
    Folder() = folder;
    // Clearing the flag makes Bind tie the domain to the new folder.
    Bound() = false;
    Bind();
}

std::string CurrentLanguage()
{
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    std::string name = messages ? messages : "C";
    if (name == "C" || name == "POSIX")
        return "C";
    // LANGUAGE may list several languages in order of preference; "de:fr" gives "de". It is read
    // only outside the C locale, where gettext would ignore it.
    if (const char* list = EnvValue("LANGUAGE")) {
        const std::string first(list, std::strcspn(list, ":"));
        if (!first.empty())
            name = first;
    }
    name = name.substr(0, name.find_first_of(".@"));
    return IsEnglishName(name) ? "C" : name;
}

std::string CatalogueFolder()
{
    Bind();
    return Folder();
}
