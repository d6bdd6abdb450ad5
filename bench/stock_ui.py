#!/usr/bin/env python3
"""Rewrites a window definition of ui/ with stock Qt widgets only, for the start-up benchmark's
replica: picture buttons become plain push buttons, the date picker a date edit, and each radio
group a group box holding one radio button per item, one under the other.
Usage: stock_ui.py IN.ui OUT.ui"""
import sys
import xml.etree.ElementTree as ET

STOCK = {"TBitBtn": "QPushButton", "TDateTimePicker": "QDateEdit", "TRadioGroup": "QGroupBox"}
# Properties only the program's own classes have, and the icon, a resource of the program's.
OWN = {"Glyph", "kind", "Items", "ItemIndex", "ShowHint", "windowIcon"}


def radio_buttons(group):
    items = group.find("property[@name='Items']/stringlist")
    index = group.find("property[@name='ItemIndex']/number")
    rect = group.find("property[@name='geometry']/rect")
    if items is None or rect is None:
        return
    height = int(rect.find("height").text)
    width = int(rect.find("width").text)
    names = [item.text for item in items.findall("string")]
    step = max(1, (height - 20) // len(names))
    for i, name in enumerate(names):
        button = ET.SubElement(group, "widget", {"class": "QRadioButton",
                                                "name": f"{group.get('name')}Item{i}"})
        geometry = ET.SubElement(ET.SubElement(button, "property", {"name": "geometry"}), "rect")
        for tag, value in (("x", 8), ("y", 16 + i * step), ("width", width - 16), ("height", 17)):
            ET.SubElement(geometry, tag).text = str(value)
        ET.SubElement(ET.SubElement(button, "property", {"name": "text"}), "string").text = name
        if index is not None and int(index.text) == i:
            ET.SubElement(ET.SubElement(button, "property", {"name": "checked"}), "bool").text = "true"


def main():
    tree = ET.parse(sys.argv[1])
    root = tree.getroot()
    for widget in root.iter("widget"):
        if widget.get("class") == "TRadioGroup":
            radio_buttons(widget)
        widget.set("class", STOCK.get(widget.get("class"), widget.get("class")))
        for prop in list(widget.findall("property")):
            if prop.get("name") in OWN:
                widget.remove(prop)
    for element in root.findall("customwidgets"):
        root.remove(element)
    for element in root.findall("connections"):
        root.remove(element)
    tree.write(sys.argv[2], encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
