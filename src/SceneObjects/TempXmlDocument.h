#pragma once
// An edited scene object's description (a TinyXML element) as a rapidxml node, so that the factory
// can build the object again: the element is printed to text in memory and parsed by rapidxml from
// a buffer that lives as long as this document. Nothing touches the disk.
#include <rapidxml.hpp>

#include <memory>
#include <string>

class TiXmlElement;

class TempXmlDocument
{
public:
    // A document that failed (reported in the log) has no root.
    explicit TempXmlDocument(const TiXmlElement& element);
    TempXmlDocument(const TempXmlDocument&) = delete;
    TempXmlDocument& operator=(const TempXmlDocument&) = delete;

    // The element's copy; null when the text could not be parsed.
    rapidxml::xml_node<char>* root() const;

private:
    std::unique_ptr<char[]> buffer; // the nodes point into it
    rapidxml::xml_document<char> document;
    bool parsed = false;
};
