#pragma once
// The archive format of the settings files: Boost wide XML archives whose
// texts are code page 932 in memory and UTF-8 in the file. Included only by
// the source files that define the settings classes' serialize functions.
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace settings_archive {

using boost::serialization::make_nvp;

// Code page 932 <-> wide text (each UTF-16 unit widened to one wchar_t).
std::wstring WidenCp932(const std::string& text);
std::string NarrowCp932(const std::wstring& text);

// Doubles as text: 17 significant digits, general notation.
std::wstring FormatDouble17(double value);
// Whole text must be a number; otherwise the archive's input error.
double ParseDoubleText(const std::wstring& text);

template <class Archive>
void Text(Archive& ar, const char* name, std::string& value) {
    if constexpr (Archive::is_saving::value) {
        const std::wstring wide = WidenCp932(value);
        ar << make_nvp(name, wide);
    } else {
        std::wstring wide;
        ar >> make_nvp(name, wide);
        value = NarrowCp932(wide);
    }
}

template <class Archive>
void Double(Archive& ar, const char* name, double& value) {
    if constexpr (Archive::is_saving::value) {
        const std::wstring text = FormatDouble17(value);
        ar << make_nvp(name, text);
    } else {
        std::wstring text;
        ar >> make_nvp(name, text);
        value = ParseDoubleText(text);
    }
}

// A fixed array of texts: "count" and one "item" per entry. A shorter count
// on reading leaves the remaining entries as they were.
template <class Archive, std::size_t N>
void TextArray(Archive& ar, const char* name, std::string (&values)[N]) {
    std::wstring wide[N];
    for (std::size_t i = 0; i < N; ++i) wide[i] = WidenCp932(values[i]);
    if constexpr (Archive::is_saving::value) {
        const auto& out = wide;
        ar << make_nvp(name, out);
    } else {
        ar >> make_nvp(name, wide);
        for (std::size_t i = 0; i < N; ++i) values[i] = NarrowCp932(wide[i]);
    }
}

// A list of texts ("count", "item_version", items); reading replaces it.
template <class Archive>
void TextList(Archive& ar, const char* name, std::vector<std::string>& values) {
    if constexpr (Archive::is_saving::value) {
        std::vector<std::wstring> wide;
        wide.reserve(values.size());
        for (const std::string& s : values) wide.push_back(WidenCp932(s));
        const auto& out = wide;
        ar << make_nvp(name, out);
    } else {
        std::vector<std::wstring> wide;
        ar >> make_nvp(name, wide);
        values.clear();
        for (const std::wstring& w : wide) values.push_back(NarrowCp932(w));
    }
}

// A list of integers written without class attributes.
struct IntList {
    std::vector<int>* values;

    template <class Archive>
    void save(Archive& ar, unsigned int) const {
        const boost::serialization::collection_size_type count(values->size());
        const boost::serialization::item_version_type itemVersion(0);
        ar << make_nvp("count", count);
        ar << make_nvp("item_version", itemVersion);
        for (const int& v : *values) ar << make_nvp("item", v);
    }
    template <class Archive>
    void load(Archive& ar, unsigned int) {
        boost::serialization::collection_size_type count;
        boost::serialization::item_version_type itemVersion(0);
        ar >> make_nvp("count", count);
        ar >> make_nvp("item_version", itemVersion);
        std::vector<int> read;
        for (std::size_t i = 0; i < count; ++i) {
            int v = 0;
            ar >> make_nvp("item", v);
            read.push_back(v);
        }
        values->swap(read);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

template <class Archive>
void IntListNvp(Archive& ar, const char* name, std::vector<int>& values) {
    if constexpr (Archive::is_saving::value) {
        const IntList list{&values};
        ar << make_nvp(name, list);
    } else {
        IntList list{&values};
        ar >> make_nvp(name, list);
    }
}

// Runs writer on an output archive and gives the whole file as UTF-8 bytes:
// the header lines with archive version 5, the elements, the closing tag.
// False with the error text when the archive throws.
bool WriteArchiveBytes(const std::function<void(boost::archive::xml_woarchive&)>& writer,
                       std::string& bytes, std::string& error);

// Runs reader on an input archive over the file bytes (UTF-8). False with the
// error text when the bytes are not UTF-8 or the archive throws.
bool ReadArchiveBytes(const std::string& bytes,
                      const std::function<void(boost::archive::xml_wiarchive&)>& reader,
                      std::string& error);

}  // namespace settings_archive

BOOST_CLASS_IMPLEMENTATION(settings_archive::IntList, boost::serialization::object_serializable)

// Explicit instantiation of a class's serialize for both settings archives.
#define KELVORA_SETTINGS_SERIALIZE(Class)                                                   \
    template void Class::serialize<boost::archive::xml_woarchive>(boost::archive::xml_woarchive&, \
                                                                  unsigned int);           \
    template void Class::serialize<boost::archive::xml_wiarchive>(boost::archive::xml_wiarchive&, \
                                                                  unsigned int);
