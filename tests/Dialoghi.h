// The end-to-end cases in dialoghi/: each NAME.in is an input, NAME.out the
// exact output it must give.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string leggiFile(const std::filesystem::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// NAME.in or NAME.out, as `estensione` says.
inline std::string caso(const std::string& nome, const char* estensione) {
    return leggiFile(std::filesystem::path(DIALOGHI) / (nome + estensione));
}

inline std::vector<std::string> nomiDeiCasi() {
    std::vector<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(DIALOGHI)) {
        if (voce.path().extension() == ".in") {
            nomi.push_back(voce.path().stem().string());
        }
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}
