#pragma once

#include "persistent-data/PersistentJson.h"

#include <optional>
#include <string>

namespace QuillGames::Persistence
{

// Typed values under text keys, kept as JSON texts. Main thread only.
class IPersistentData
{
public:
    virtual ~IPersistentData() = default;

    // True and the value when the key is stored and its text reads as T; otherwise false and T's default.
    template <class T> bool TryGetValue(const std::string& valueKey, T& value) const
    {
        const std::string* text = FindText(valueKey);
        if (!text)
        {
            value = T{};
            return false;
        }
        try
        {
            value = PersistentJson<T>::Read(*text);
            return true;
        }
        catch (const std::exception& error)
        {
            LogUnreadable(error.what(), TypeName<T>(), *text);
            value = T{};
            return false;
        }
    }
    template <class T> T GetValue(const std::string& valueKey, T defaultValue) const
    {
        T value{};
        return TryGetValue(valueKey, value) ? value : defaultValue;
    }
    template <class T> void SetValue(const std::string& valueKey, const T& value)
    {
        SetText(valueKey, PersistentJson<T>::Write(value));
    }
    // Text literals are stored as text.
    void SetValue(const std::string& valueKey, const char* value) { SetValue(valueKey, std::string(value)); }

    virtual bool HasValue(const std::string& valueKey) const = 0;
    virtual void DeleteValue(const std::string& valueKey) = 0;

    // The stored JSON text of a key, or null.
    virtual const std::string* FindText(const std::string& valueKey) const = 0;
    virtual void SetText(const std::string& valueKey, std::string text) = 0;

protected:
    static void LogUnreadable(const std::string& error, const std::string& typeName, const std::string& text);
    template <class T> static std::string TypeName();
};

std::string DemangledTypeName(const char* mangled);

template <class T> std::string IPersistentData::TypeName() { return DemangledTypeName(typeid(T).name()); }

} // namespace QuillGames::Persistence
