/*
 * Holds the fixed data behind kit choice: 44 kit rows, the kit names each of 16 styles suggests,
 * and the labels of the six tracks. Each kit row carries a kit name, a category and the sample
 * names its tracks load. kitRowFor finds rows by comparing styleKitLists entries with the row
 * names using strcmp. kitSamples hands each sample name to the sample bank. So every name here
 * must match its counterpart byte for byte, or the lookup falls back to row 0 or to a null sample.
 */
#include "processor/KitTable.h"

// Fixed data: the kits, the kits each style suggests, and the track names.
// Kit names and categories are UTF-8 byte strings.

namespace vemla
{
namespace
{

// Category strings shared by the rows of one group; those rows point at the same constant, so a
// group's category text is changed in one place.
constexpr const char* smedja = "Smedja";
constexpr const char* rena = "Rena grundkit";
constexpr const char* klassiska = "Klassiska kit";
constexpr const char* techno = "Techno: hypnotiskt, industriellt och dub";
// Non-ASCII letters are written as escaped UTF-8 bytes, so the stored bytes do not depend on how
// the source file is encoded.
constexpr const char* raHard = "R\xc3\xa5 och h\xc3\xa5rd: \xc3\xa5ngv\xc3\xa4lts-techno";

} // namespace

// Row order is the kit choice order: choice k picks row k - 1, and row 0 is also the fallback of
// kitRowFor. The KICK..STAB columns feed tracks 0..5 through kitSampleName, and the open hat and
// second PERC columns feed openHat and secondPerc of KitSampleSet. The groups hold 6, 12, 12, 8
// and 6 rows, which puts Start Ren at row 6. Inserting or moving a row changes which kit every
// later choice number picks, and the array size kitCount must grow with it.
const KitRecord kitTable[kitCount] = {
    // name, category, KICK, HAT, open hat, CLICK, PERC, second PERC, BAS, STAB
    { "Smedjan", smedja, "K29_Stad_Kick_F", "H23_Smideshat", "H24_Smide_Open", "P48_Hammarknack", "F01_Stad_F", "F02_Stad_Ab", "B21_Techno_Bas_F", "F12_Gjutklocka_F" },
    { "J\xc3\xa4rnverket", smedja, "K25_Hardgroove_Tight", "H23_Smideshat", "H24_Smide_Open", "C19_Rim_909", "F05_Hammare_Stal", "F15_Skrot", "B13_Growl_Bass_F", "S12_Industrial_Stab_Fm" },
    { "Klockgjuteriet", smedja, "K24_Berlin_Deep_F", "H18_Closed_Tight", "H24_Smide_Open", "P47_Clave_Clean", "F12_Gjutklocka_F", "F03_Stad_C", "B20_Sub_Sine_F", "S08_Minor_Ring_Fm" },
    { "Valsverk Euklid", smedja, "K22_Grund_Techno_F", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "F01_Stad_F", "F14_Rorslag_Kort", "B21_Techno_Bas_F", "F02_Stad_Ab" },
    { "Rost och Gnistor", smedja, "K27_909_Classic", "H23_Smideshat", "H24_Smide_Open", "P48_Hammarknack", "F16_Gnista", "F08_Kedja", "B22_Offbeat_Ren_F", "S06_Crushed_Noise_Chord" },
    { "Kall H\xc3\xa4rdning", smedja, "K26_Rund_Minimal", "H18_Closed_Tight", "H21_Hat_Pedal", "P48_Hammarknack", "F03_Stad_C", "F02_Stad_Ab", "B18_Tech_Pluck_F", "F12_Gjutklocka_F" },
    { "Start Ren", rena, "K22_Grund_Techno_F", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "P41_Woodblock_Tribal", "P47_Clave_Clean", "B21_Techno_Bas_F", "S01_Dub_Fm7_Dry" },
    { "Peak Time Ren", rena, "K23_Peak_Punch", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "P46_Cowbell_808", "P25_Conga_Slap", "B22_Offbeat_Ren_F", "S16_Chord_Stab_Tech_Fm9" },
    { "Berlin Djup", rena, "K24_Berlin_Deep_F", "H18_Closed_Tight", "H19_Open_Clean", "C19_Rim_909", "P29_Djembe_Tone", "P47_Clave_Clean", "B20_Sub_Sine_F", "S02_Dub_Fm7_Echo" },
    { "Hardgroove 909", rena, "K25_Hardgroove_Tight", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "P46_Cowbell_808", "P25_Conga_Slap", "B22_Offbeat_Ren_F", "S15_Organ_Stab_House_Fm" },
    { "Tech House Ren", rena, "K19_Tech_House", "H14_Hat_Closed_Crisp", "H15_Hat_Open_House", "C19_Rim_909", "P25_Conga_Slap", "P33_Tambourine", "B17_Organ_Bass_F", "S15_Organ_Stab_House_Fm" },
    { "Tribal Ren", rena, "K21_Tribal_Tom_Kick", "H18_Closed_Tight", "H19_Open_Clean", "P41_Woodblock_Tribal", "P29_Djembe_Tone", "P30_Djembe_Slap", "B21_Techno_Bas_F", "S09_Fifths_Stab_F" },
    { "Detroit 909", rena, "K27_909_Classic", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "P05_Bell_FM", "P47_Clave_Clean", "B01_Sub_Roll_F", "S07_Detroit_Strings_Fm" },
    { "Minimal Ren", rena, "K26_Rund_Minimal", "H18_Closed_Tight", "H21_Hat_Pedal", "C19_Rim_909", "P09_Blip", "P47_Clave_Clean", "B18_Tech_Pluck_F", "S08_Minor_Ring_Fm" },
    { "Dub Ren", rena, "K24_Berlin_Deep_F", "H17_Closed_Clean", "H21_Hat_Pedal", "C19_Rim_909", "P27_Conga_Mute", "P47_Clave_Clean", "B20_Sub_Sine_F", "S02_Dub_Fm7_Echo" },
    { "Afro Ren", rena, "K19_Tech_House", "H14_Hat_Closed_Crisp", "H15_Hat_Open_House", "P31_Timbale_High", "P38_Agogo_High", "P39_Agogo_Low", "B19_Rubber_Bass_F", "S17_Marimba_F" },
    { "Acid Ren", rena, "K23_Peak_Punch", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "P46_Cowbell_808", "P47_Clave_Clean", "B03_Acid_Squelch_F", "B04_Acid_Soft_F" },
    { "Industri Ren", rena, "K25_Hardgroove_Tight", "H17_Closed_Clean", "H19_Open_Clean", "C19_Rim_909", "P17_Metal_Pipe", "P20_Hammer_Clank", "B13_Growl_Bass_F", "S12_Industrial_Stab_Fm" },
    { "Industriell 909", klassiska, "K06_Industrial_Crushed", "H06_Industrial_6bit", "H03_Open", "C05_Rim", "P07_Woodblock_6bit", "P04_Metal_FM", "B05_Reese_Dist_F", "S06_Crushed_Noise_Chord" },
    { "Detroit Morgon", klassiska, "K01_909_Punch", "H01_Closed", "H03_Open", "C05_Rim", "P06_Wood", "P05_Bell_FM", "B01_Sub_Roll_F", "S07_Detroit_Strings_Fm" },
    { "Tunn Minimal", klassiska, "K04_Minimal_Tight", "H02_Closed_Short", "H03_Open", "P14_Clave", "P09_Blip", "P10_Blip_Low", "B03_Acid_Squelch_F", "S08_Minor_Ring_Fm" },
    { "Svensk Loop", klassiska, "K01_909_Punch", "H01_Closed", "H03_Open", "C05_Rim", "P06_Wood", "P04_Metal_FM", "B02_Offbeat_F", "S04_Organ_Fm" },
    { "Dub Kanal", klassiska, "K02_Deep_Long", "H01_Closed", "H05_Closed_12bit", "C05_Rim", "P06_Wood", "P05_Bell_FM", "B01_Sub_Roll_F", "S02_Dub_Fm7_Echo" },
    { "Acid Lager", klassiska, "K03_Distorted", "H01_Closed", "H03_Open", "C05_Rim", "P09_Blip", "P04_Metal_FM", "B03_Acid_Squelch_F", "B04_Acid_Soft_F" },
    { "Rave 93", klassiska, "K07_Hard_Clipped", "H01_Closed", "H03_Open", "C05_Rim", "P13_Cowbell_Dark", "P05_Bell_FM", "B08_Saw_Stab_Bass_F", "S05_Rave_Stab_Fm" },
    { "Tribal M\xc3\xb6rker", klassiska, "K02_Deep_Long", "H02_Closed_Short", "H08_Open_Long_Metal", "P14_Clave", "P11_Conga_Low", "P12_Conga_High", "B10_Square_Sub_F", "S09_Fifths_Stab_F" },
    { "Skyddsrum", klassiska, "K07_Hard_Clipped", "H05_Closed_12bit", "H03_Open", "C05_Rim", "P07_Woodblock_6bit", "P04_Metal_FM", "B05_Reese_Dist_F", "S06_Crushed_Noise_Chord" },
    { "R\xc3\xb6stmaskin", klassiska, "K01_909_Punch", "H01_Closed", "H03_Open", "C05_Rim", "P06_Wood", "P10_Blip_Low", "B06_FM_Bass_F", "V01_Ah_F" },
    { "Glitch Labb", klassiska, "K05_Lofi_12bit", "H05_Closed_12bit", "H06_Industrial_6bit", "P14_Clave", "P09_Blip", "P15_Metal_Hit", "B09_Pluck_Bass_F", "S10_Skew_Detuned_Fm" },
    { "Maskinrummet", klassiska, "K06_Industrial_Crushed", "H06_Industrial_6bit", "H08_Open_Long_Metal", "C05_Rim", "P07_Woodblock_6bit", "P04_Metal_FM", "B07_Rumble_Tone_F", "S01_Dub_Fm7_Dry" },
    { "Rullande Tunnel", techno, "K02_Deep_Long", "H02_Closed_Short", "H04_Ride", "C05_Rim", "P11_Conga_Low", "P06_Wood", "B01_Sub_Roll_F", "S08_Minor_Ring_Fm" },
    { "Hypnos Minimal", techno, "K04_Minimal_Tight", "H02_Closed_Short", "H03_Open", "P14_Clave", "P09_Blip", "P10_Blip_Low", "B10_Square_Sub_F", "S10_Skew_Detuned_Fm" },
    { "Varvet", techno, "K15_Hardgroove_909", "H12_Hat_Tape_909", "H11_Ride_Crunch", "P22_Rim_Crack", "P17_Metal_Pipe", "P13_Cowbell_Dark", "B16_Hoover_Bass_F", "S13_Hoover_Stab_Fm" },
    { "St\xc3\xa5lverk", techno, "K16_Anghammare", "H09_Hard_Closed_Dist", "H08_Open_Long_Metal", "P22_Rim_Crack", "P17_Metal_Pipe", "P04_Metal_FM", "B15_Grind_FM_Bass_F", "S12_Industrial_Stab_Fm" },
    { "Bunker 140", techno, "K13_Stampen", "H09_Hard_Closed_Dist", "H10_Open_Trash", "P22_Rim_Crack", "P13_Cowbell_Dark", "P04_Metal_FM", "B14_Dist_Saw_Bass_F", "S11_Rave_Stab_Dist_Fm" },
    { "\xc3\x85ngvalsen", techno, "K11_Angvalt", "H13_Hat_Shuffle_Fat", "H10_Open_Trash", "P22_Rim_Crack", "P20_Hammer_Clank", "P18_Anvil", "B13_Growl_Bass_F", "S14_Dub_Stab_Dirty_Fm" },
    { "Dimhamn", techno, "K02_Deep_Long", "H05_Closed_12bit", "H07_Ride_Pitched_Verb", "C05_Rim", "P06_Wood", "P05_Bell_FM", "B10_Square_Sub_F", "S02_Dub_Fm7_Echo" },
    { "Djuphavet", techno, "K09_Sub_Boom_F", "H02_Closed_Short", "H07_Ride_Pitched_Verb", "P14_Clave", "P06_Wood", "P10_Blip_Low", "B01_Sub_Roll_F", "S03_Dub_Bbm7_Echo" },
    { "\xc3\x85ngv\xc3\xa4lten", raHard, "K11_Angvalt", "H13_Hat_Shuffle_Fat", "H10_Open_Trash", "P22_Rim_Crack", "P17_Metal_Pipe", "P20_Hammer_Clank", "B13_Growl_Bass_F", "S11_Rave_Stab_Dist_Fm" },
    { "Hardgroove 97", raHard, "K15_Hardgroove_909", "H12_Hat_Tape_909", "H10_Open_Trash", "P22_Rim_Crack", "P13_Cowbell_Dark", "P17_Metal_Pipe", "B14_Dist_Saw_Bass_F", "S13_Hoover_Stab_Fm" },
    { "Rostfabriken", raHard, "K14_Rost_Kick_F", "H09_Hard_Closed_Dist", "H10_Open_Trash", "P22_Rim_Crack", "P20_Hammer_Clank", "P18_Anvil", "B15_Grind_FM_Bass_F", "S12_Industrial_Stab_Fm" },
    { "Valsverk 140", raHard, "K18_Tunga_Vals", "H09_Hard_Closed_Dist", "H11_Ride_Crunch", "P22_Rim_Crack", "P17_Metal_Pipe", "P04_Metal_FM", "B16_Hoover_Bass_F", "S13_Hoover_Stab_Fm" },
    { "Lagerlokal", raHard, "K17_Bunker_Long_F", "H12_Hat_Tape_909", "H11_Ride_Crunch", "P22_Rim_Crack", "P18_Anvil", "P13_Cowbell_Dark", "B13_Growl_Bass_F", "S14_Dub_Stab_Dirty_Fm" },
    { "St\xc3\xa5lpressen", raHard, "K13_Stampen", "H09_Hard_Closed_Dist", "H10_Open_Trash", "P22_Rim_Crack", "P18_Anvil", "P15_Metal_Hit", "B14_Dist_Saw_Bass_F", "S12_Industrial_Stab_Fm" },
};

// One row per style, in the order the comments number 0..15. kitRowFor counts names up to the
// first empty or null entry and picks one by seed mod that count, so an empty entry in the middle
// hides the names after it. Styles 9 and 13 fill all five slots; styles 10, 14 and 15 name three.
// For example, style 15 with seed 4 has three names, and 4 mod 3 = 1 picks Acid Lager, row 23.
const char* const styleKitLists[styleKitListCount][styleKitListSlots] = {
    /*  0 LESS IS MORE    */ { "Minimal Ren", "Tunn Minimal", "Kall H\xc3\xa4rdning", "Hypnos Minimal", "" },
    /*  1 HYPNOS          */ { "Hypnos Minimal", "Tunn Minimal", "Minimal Ren", "Rullande Tunnel", "" },
    /*  2 TRUMVERK        */ { "Tunn Minimal", "Glitch Labb", "Minimal Ren", "Hypnos Minimal", "" },
    /*  3 BARA GROOVE     */ { "Detroit 909", "Detroit Morgon", "Hardgroove 909", "Start Ren", "" },
    /*  4 LOOPMASKIN      */ { "Detroit 909", "Peak Time Ren", "Hardgroove 909", "Start Ren", "" },
    /*  5 PUNKTERAD DUB   */ { "Dub Ren", "Dub Kanal", "Dimhamn", "Djuphavet", "" },
    /*  6 TUNGT SVANG     */ { "Afro Ren", "Tribal Ren", "Minimal Ren", "Tech House Ren", "" },
    /*  7 FASFORSKJUTNING */ { "Valsverk Euklid", "Klockgjuteriet", "Smedjan", "Kall H\xc3\xa4rdning", "" },
    /*  8 SVENSK LOOP     */ { "Svensk Loop", "Hardgroove 97", "Varvet", "Hardgroove 909", "" },
    /*  9 INDUSTRI        */ { "Industri Ren", "Industriell 909", "Skyddsrum", "St\xc3\xa5lverk", "Rostfabriken" },
    /* 10 SPARSAM         */ { "Minimal Ren", "Kall H\xc3\xa4rdning", "Tunn Minimal", "", "" },
    /* 11 DIMDUB          */ { "Dimhamn", "Djuphavet", "Dub Ren", "Berlin Djup", "" },
    /* 12 MJUK DUB        */ { "Berlin Djup", "Rullande Tunnel", "Dub Kanal", "Lagerlokal", "" },
    /* 13 BIRMINGHAM      */ { "Bunker 140", "\xc3\x85ngv\xc3\xa4lten", "St\xc3\xa5lpressen", "Valsverk 140", "J\xc3\xa4rnverket" },
    /* 14 SKIVSPELARE     */ { "Klockgjuteriet", "Valsverk Euklid", "Minimal Ren", "", "" },
    /* 15 ACID MINIMAL    */ { "Acid Ren", "Acid Lager", "Rave 93", "", "" },
};

// Track labels in track-number order, 0 KICK to 5 STAB. kitSampleName maps the same indices to the
// kick, hat, click, perc, bass and stab columns, so this order and that switch must change
// together.
const char* trackName (int track) noexcept
{
    // The entries are string literals, valid for the whole process, so callers may keep the
    // returned pointer without copying.
    static const char* const names[] = { "KICK", "HAT", "CLICK", "PERC", "BAS", "STAB" };
    // Any index outside 0..5, negatives included, gets "?" rather than reading past the array.
    return track >= 0 && track < 6 ? names[track] : "?";
}

} // namespace vemla
