// The deliverables as files: what TvixHook.dll exports and imports, its shared section, what
// Tvix.exe needs at load time, the 64-bit companion's two files beside them, and the version all
// carry.
#include "tests/support/Paths.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads a PE file from disk (32- or 64-bit) and answers questions about its headers and
// directories.
class PortableExecutable {
  public:
    // Reads the whole file into memory. A missing file or one shorter than a DOS header leaves nt_
    // null, which Loaded() reports. The section table begins right after the optional header,
    // whose size the file header gives, so the same sum finds it in 32- and 64-bit files.
    explicit PortableExecutable(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (bytes_.size() < sizeof(IMAGE_DOS_HEADER)) return;
        auto dos = At<IMAGE_DOS_HEADER>(0);
        nt_ = At<IMAGE_NT_HEADERS32>(dos->e_lfanew);
        sections_ = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
            reinterpret_cast<const BYTE*>(&nt_->OptionalHeader) +
            nt_->FileHeader.SizeOfOptionalHeader);
    }

    // To be checked before anything else is asked: the other methods follow nt_ without testing
    // it.
    bool Loaded() const { return nt_ && nt_->Signature == IMAGE_NT_SIGNATURE; }
    // The file header and the subsystem lie at the same place in both forms.
    const IMAGE_NT_HEADERS32& Headers() const { return *nt_; }
    // The magic is the first field of the optional header, so it can be read through the 32-bit
    // type before the form is known.
    bool Wide() const { return nt_->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC; }

    const IMAGE_SECTION_HEADER* Section(const char* name) const {
        // A section name takes eight bytes and has no terminator when it fills them all, hence the
        // cut to eight before comparing.
        for (int i = 0; i < nt_->FileHeader.NumberOfSections; ++i)
            if (std::string(reinterpret_cast<const char*>(sections_[i].Name), 0, 8) == name)
                return &sections_[i];
        return nullptr;
    }

    // Returns the names in the order of the file's name table, which the format keeps sorted.
    // Functions exported by ordinal alone do not appear.
    std::vector<std::string> Exports() const {
        std::vector<std::string> names;
        const IMAGE_DATA_DIRECTORY& dir = Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
        if (!dir.VirtualAddress) return names;
        auto exports = At<IMAGE_EXPORT_DIRECTORY>(Offset(dir.VirtualAddress));
        // Two steps of translation: the directory holds the address of a table, and each entry of
        // the table is in turn the address of a name.
        auto nameRvas = At<DWORD>(Offset(exports->AddressOfNames));
        for (DWORD i = 0; i < exports->NumberOfNames; ++i)
            names.push_back(String(nameRvas[i]));
        return names;
    }

    // Imported DLL (lower case) -> the names imported from it.
    std::vector<std::pair<std::string, std::vector<std::string>>> Imports() const {
        std::vector<std::pair<std::string, std::vector<std::string>>> imports;
        const IMAGE_DATA_DIRECTORY& dir = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
        if (!dir.VirtualAddress) return imports;
        // The list has no count; it ends with a descriptor whose fields are zero.
        for (auto d = At<IMAGE_IMPORT_DESCRIPTOR>(Offset(dir.VirtualAddress)); d->Name; ++d) {
            std::string dll = String(d->Name);
            // Windows ignores case in library names, so they are lowered here and the tests can
            // compare them directly.
            std::transform(dll.begin(), dll.end(), dll.begin(), ::tolower);
            std::vector<std::string> names;
            // The first table keeps the names to look up. A linker may leave it out, and then the
            // second one holds the same entries in the file.
            DWORD thunks = d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk;
            // Entries are eight bytes wide in a 64-bit file and four in a 32-bit one, and the top
            // bit marks an import by ordinal, which has no name to read. Otherwise the entry is
            // the address of a two-byte hint followed by the name: for 0x2040 the name starts at
            // 0x2042.
            if (Wide()) {
                for (auto t = At<ULONGLONG>(Offset(thunks)); *t; ++t)
                    if (!(*t & IMAGE_ORDINAL_FLAG64)) names.push_back(String((DWORD)*t + 2));
            } else {
                for (auto t = At<DWORD>(Offset(thunks)); *t; ++t)
                    if (!(*t & IMAGE_ORDINAL_FLAG32)) names.push_back(String(*t + 2)); // the hint
            }
            imports.emplace_back(dll, names);
        }
        return imports;
    }

  private:
    // The 64-bit optional header has wider fields before its directories, so they lie further on
    // and need the 64-bit type.
    const IMAGE_DATA_DIRECTORY& Directory(int entry) const {
        if (Wide())
            return reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt_)
                ->OptionalHeader.DataDirectory[entry];
        return nt_->OptionalHeader.DataDirectory[entry];
    }
    // Takes an offset in the file; an address from the headers has to go through Offset() first.
    template <typename T> const T* At(size_t offset) const {
        return reinterpret_cast<const T*>(bytes_.data() + offset);
    }
    // Turns an address in the loaded image into an offset in the file. With a section at 0x3000
    // whose data starts at 0x1200 in the file, 0x3010 becomes 0x1210. The larger of the two sizes
    // is used because either can exceed the other, through padding in the file or data that is
    // zero and not stored.
    size_t Offset(DWORD rva) const {
        for (int i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections_[i];
            if (rva >= s.VirtualAddress &&
                rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        // An address outside the sections is taken as lying in the headers, which are loaded at
        // the same offsets as in the file.
        return rva;
    }
    std::string String(DWORD rva) const { return std::string(At<char>(Offset(rva))); }

    // nt_ and sections_ point into this buffer, so it must not change after the constructor, and a
    // copy of the object would still point into the original's bytes.
    std::vector<char> bytes_;
    const IMAGE_NT_HEADERS32* nt_ = nullptr;
    const IMAGE_SECTION_HEADER* sections_ = nullptr;
};

std::string BinFile(const char* name) {
    return tvixtest::BinDirectory() + "\\" + name;
}

// A build configured without the companion (TVIX_BUILD_COMPANION off) has none of its files.
#ifdef TVIX_COMPANION_BUILT
constexpr bool companionBuilt = true;
#else
// The tests compile either way; those of the companion's files look at this constant and report
// themselves as skipped.
constexpr bool companionBuilt = false;
#endif

// A hook library keeps no C runtime: it imports from the system's user32 and kernel32 only.
void ExpectOnlySystemImports(const PortableExecutable& dll) {
    // A set, because one library may have several import descriptors.
    std::set<std::string> dlls;
    for (auto& import : dll.Imports())
        dlls.insert(import.first);
    // user32 must be there; kernel32 is allowed but not required.
    EXPECT_TRUE(dlls.count("user32.dll"));
    for (const std::string& name : dlls)
        EXPECT_TRUE(name == "user32.dll" || name == "kernel32.dll") << "imports " << name;
}

TEST(TvixHookDll, ExportsTheFivePlainNamesAndImportsOnlyUser32AndKernel32) {
    PortableExecutable dll(BinFile("TvixHook.dll"));
    ASSERT_TRUE(dll.Loaded());
    EXPECT_TRUE(dll.Headers().FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(IMAGE_FILE_MACHINE_I386, dll.Headers().FileHeader.Machine);
    // The responder is exported for the program to set on the threads it probes, the low-level
    // mouse hook for callers that look it up.
    std::vector<std::string> expected = {"CallWndRetProc",   "InstallHooks",   "LowLevelMouseProc",
                                         "MouseProc",        "RecordPostedProc", "RecordSentProc",
                                         "UninstallHooks"};
    EXPECT_EQ(expected, dll.Exports());
    ExpectOnlySystemImports(dll);
}

TEST(TvixHook64Dll, IsA64BitLibraryExportingOnlyTheResponderWithNoRuntime) {
    if (!companionBuilt) GTEST_SKIP() << "built without the companion";
    PortableExecutable dll(BinFile("TvixHook64.dll"));
    ASSERT_TRUE(dll.Loaded());
    EXPECT_TRUE(dll.Wide());
    EXPECT_TRUE(dll.Headers().FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(IMAGE_FILE_MACHINE_AMD64, dll.Headers().FileHeader.Machine);
    EXPECT_EQ((std::vector<std::string>{"CallWndRetProc", "RecordPostedProc", "RecordSentProc"}),
              dll.Exports());
    ExpectOnlySystemImports(dll);
}

TEST(TvixHelper64Exe, IsA64BitGuiProgramNeedingNoMingwRuntimeNorTheHookLibraryAtLoad) {
    if (!companionBuilt) GTEST_SKIP() << "built without the companion";
    PortableExecutable exe(BinFile("TvixHelper64.exe"));
    ASSERT_TRUE(exe.Loaded());
    EXPECT_TRUE(exe.Wide());
    EXPECT_EQ(IMAGE_FILE_MACHINE_AMD64, exe.Headers().FileHeader.Machine);
    EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_GUI, exe.Headers().OptionalHeader.Subsystem);
    // It loads TvixHook64.dll itself, from beside itself.
    for (auto& import : exe.Imports()) {
        // Parts of names are searched for, so any suffix of a runtime library's name is caught
        // too, and "tvixhook" covers the 32-bit and the 64-bit hook library alike.
        const std::string& dll = import.first;
        EXPECT_EQ(std::string::npos, dll.find("libgcc")) << dll;
        EXPECT_EQ(std::string::npos, dll.find("libstdc++")) << dll;
        EXPECT_EQ(std::string::npos, dll.find("libwinpthread")) << dll;
        EXPECT_EQ(std::string::npos, dll.find("tvixhook")) << dll;
    }
}

TEST(TvixHookDll, KeepsItsSharedRecordInASharedWritableSection) {
    PortableExecutable dll(BinFile("TvixHook.dll"));
    ASSERT_TRUE(dll.Loaded());
    const IMAGE_SECTION_HEADER* shared = dll.Section(".shared");
    ASSERT_TRUE(shared);
    DWORD flags = shared->Characteristics;
    // Without this flag each process that loads the library would get its own copy of the section,
    // and what one wrote would not reach the others.
    EXPECT_TRUE(flags & IMAGE_SCN_MEM_SHARED);
    EXPECT_TRUE(flags & IMAGE_SCN_MEM_READ);
    EXPECT_TRUE(flags & IMAGE_SCN_MEM_WRITE);
    EXPECT_GE(shared->Misc.VirtualSize, 16u); // four 32-bit fields
}

TEST(TvixExe, IsAGuiProgramImportingTheTwoHookFunctionsAndNoMingwRuntime) {
    PortableExecutable exe(BinFile("Tvix.exe"));
    ASSERT_TRUE(exe.Loaded());
    EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_GUI, exe.Headers().OptionalHeader.Subsystem);
    // The names are checked only when the library turns up in the loop, so this makes the test
    // fail if it is not imported at all.
    bool hookFound = false;
    for (auto& import : exe.Imports()) {
        const std::string& dll = import.first;
        EXPECT_EQ(std::string::npos, dll.find("libgcc")) << dll;
        EXPECT_EQ(std::string::npos, dll.find("libstdc++")) << dll;
        EXPECT_EQ(std::string::npos, dll.find("libwinpthread")) << dll;
        if (dll == "tvixhook.dll") {
            hookFound = true;
            std::vector<std::string> names = import.second;
            // Unlike exports, imports come in whatever order the linker wrote them, so they are
            // sorted before comparing.
            std::sort(names.begin(), names.end());
            EXPECT_EQ((std::vector<std::string>{"InstallHooks", "UninstallHooks"}), names);
        }
    }
    EXPECT_TRUE(hookFound);
}

// What Explorer's Properties and inventory tools read from a file: its version resource.
struct VersionInfo {
    // Set last, so it stays false when the file is missing, has no version resource or has too
    // short a fixed block. A missing translation table does not clear it.
    bool found = false;
    VS_FIXEDFILEINFO fixed = {};
    std::vector<std::pair<WORD, WORD>> translations; // language, code page
    // Holds the whole resource. The version queries return pointers into it, so it has to live as
    // long as strings are read.
    std::vector<BYTE> data;

    explicit VersionInfo(const std::string& path) {
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (!size) return;
        data.resize(size);
        if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return;
        void* block = nullptr;
        UINT length = 0;
        // The root path asks for the fixed block; its length is checked before that many bytes are
        // copied.
        if (!VerQueryValueA(data.data(), "\\", &block, &length) || length < sizeof fixed) return;
        memcpy(&fixed, block, sizeof fixed);
        if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &block, &length))
            for (UINT i = 0; i + 4 <= length; i += 4) {
                // Each translation is four bytes, the language word first and then the code page,
                // so a length of 4 gives one pair.
                WORD pair[2];
                memcpy(pair, static_cast<BYTE*>(block) + i, sizeof pair);
                translations.emplace_back(pair[0], pair[1]);
            }
        found = true;
    }

    // A string of the first translation, as Explorer shows it.
    std::string String(const char* name) const {
        // Without a translation no path can be formed, so the result is empty, as it is for a name
        // that is not found.
        if (translations.empty()) return "";
        char path[128];
        // Strings are filed under language and code page in hexadecimal: 0x0409 and 1200 (0x04b0)
        // make \StringFileInfo\040904b0\CompanyName. The fixed part takes 25 characters, so the
        // buffer has room for names of up to 102.
        wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", translations[0].first,
                  translations[0].second, name);
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(const_cast<BYTE*>(data.data()), path, &value, &length) || !length)
            return "";
        return static_cast<const char*>(value);
    }
};

TEST(Deliverables, AllCarryVersion202WithTheirNamesAndTheCompanyOfTheSettingsKey) {
    struct Expected {
        const char* file;
        DWORD fileType;
        const char* description; // a word the description has
    };
    const Expected files[] = {
        {"Tvix.exe", VFT_APP, "spy"},
        {"TvixHook.dll", VFT_DLL, "hook"},
        {"TvixHelper64.exe", VFT_APP, "64-bit"},
        {"TvixHook64.dll", VFT_DLL, "64-bit"},
    };
    for (const Expected& e : files) {
        SCOPED_TRACE(e.file);
        // Only the companion's files have 64 in their names. They are passed over one by one, so
        // that the other two are still checked in a build without them.
        if (!companionBuilt && std::string(e.file).find("64") != std::string::npos) continue;
        VersionInfo info(BinFile(e.file));
        ASSERT_TRUE(info.found);
        EXPECT_EQ(VS_FFI_SIGNATURE, info.fixed.dwSignature);
        // 2.2.0.0: 2.02 read as major 2, minor 2.
        EXPECT_EQ(MAKELONG(2, 2), info.fixed.dwFileVersionMS);
        // The low half holds the last two numbers of the version, both zero.
        EXPECT_EQ(0u, info.fixed.dwFileVersionLS);
        EXPECT_EQ(MAKELONG(2, 2), info.fixed.dwProductVersionMS);
        EXPECT_EQ(0u, info.fixed.dwProductVersionLS);
        // The mask says which flag bits are valid, so only those are looked at.
        EXPECT_EQ(0u, info.fixed.dwFileFlags & info.fixed.dwFileFlagsMask) << "no debug or patch";
        EXPECT_EQ(e.fileType, info.fixed.dwFileType);
        // String() reads the first translation; with exactly one, there is no second set of
        // strings that could differ.
        ASSERT_EQ(1u, info.translations.size());
        EXPECT_EQ(0x0409, info.translations[0].first); // English (United States)
        EXPECT_EQ(1200, info.translations[0].second);  // Unicode
        EXPECT_EQ("2.02", info.String("FileVersion"));
        EXPECT_EQ("2.02", info.String("ProductVersion"));
        EXPECT_EQ("Tarvix", info.String("ProductName"));
        EXPECT_EQ("Morvo", info.String("CompanyName")); // HKCU\Software\Morvo\Tarvix
        // Must equal the name the file was opened by, and here case counts.
        EXPECT_EQ(e.file, info.String("OriginalFilename"));
        EXPECT_NE(std::string::npos, info.String("FileDescription").find(e.description))
            << info.String("FileDescription");
    }
}

} // namespace
