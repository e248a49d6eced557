#pragma once
// The web pages of the outside programs that the menus open, the project's update
// page, and the address the program's mails go to. The project's own addresses are
// placeholders until it has a site and a mailbox.
namespace WebAddresses {

inline constexpr const char* kPrimer3 = "https://primer3.ut.ee/";
inline constexpr const char* kPrimer3Download = "https://github.com/primer3-org/primer3/releases";
inline constexpr const char* kAmplify = "https://engels.genetics.wisc.edu/amplify/";
inline constexpr const char* kAnnHyb = "http://www.bioinformatics.org/annhyb/";
inline constexpr const char* kAPE = "https://jorgensen.biology.utah.edu/wayned/ape/";
inline constexpr const char* kXPlasMap = "http://www.iayork.com/XPlasMap/";
inline constexpr const char* kAmplifX =
    "https://inp.univ-amu.fr/en/amplifx-manage-test-and-design-your-primers-for-pcr";

// The update check fetches the page kUpdatePagePath on kUpdateServer (https only).
inline constexpr const char* kUpdateServer = "https://strandwright.example.org";
inline constexpr const char* kUpdatePagePath = "/Strandwright/AutoUpdate/Update.html";

inline constexpr const char* kContactMail = "strandwright@example.org";

}  // namespace WebAddresses
