// The impedance check: ten electrode dots on a head seen from above, green
// within minImpedance, yellow up to maxImpedance, red above (kilo-ohm). A
// press outside the popup or on its close icon closes it; while it is open
// nothing behind it takes a press.
import QtQuick 2.12

Item {
    id: overlay
    anchors.fill: parent
    visible: false
    z: 100

    readonly property string uiFont: "WenQuanYi Micro Hei"
    property double minImpedance: 3
    property double maxImpedance: 6
    readonly property var positions: [[230, 170], [320, 180], [434, 167], [548, 180], [646, 167],
                                      [213, 310], [340, 300], [434, 308], [526, 300], [655, 310]]

    signal opened()
    signal closed()

    function show() {
        visible = true
        opened()
    }

    function close() {
        if (!visible)
            return
        visible = false
        closed()
    }

    function colorChange(index, color) {
        var dot = dots.itemAt(index - 1)
        if (dot)
            dot.color = color
    }

    Rectangle {
        anchors.fill: parent
        color: "#64000000"
        MouseArea {
            anchors.fill: parent
            onPressed: overlay.close()
        }
    }

    Rectangle {
        id: popup
        objectName: "popimpedance"
        x: 510
        y: 80
        width: 900
        height: 720
        radius: 20
        color: "white"

        // Presses inside stay inside.
        MouseArea {
            anchors.fill: parent
        }

        Rectangle {
            width: parent.width
            height: 120
            radius: 20
            color: "#F4F7FB"
            Text {
                x: 40
                y: 22
                text: qsTr("阻抗")
                font.pixelSize: 32
                font.family: uiFont
                font.bold: true
                color: "#1F2D3D"
            }
            Text {
                x: 40
                y: 72
                text: qsTr("请保存安静，正在进行阻抗检测")
                font.pixelSize: 20
                font.family: uiFont
                color: "#5B6773"
            }
            Image {
                x: parent.width - 70
                y: 24
                width: 48
                height: 48
                source: "qrc:DependFile/Source/dialog/close.png"
                MouseArea {
                    anchors.fill: parent
                    onClicked: overlay.close()
                }
            }
        }

        Image {
            y: 120
            width: 900
            height: 600
            source: "qrc:/DependFile/Source/brainTrain/popup_Z_bg.png"
        }

        Repeater {
            id: dots
            model: 10
            delegate: Rectangle {
                objectName: "radius" + (index + 1)
                x: positions[index][0]
                y: positions[index][1]
                width: 32
                height: 32
                radius: 16
                color: "#C9D4DF"
                border.color: "white"
                border.width: 3
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 620
            spacing: 40
            Repeater {
                model: [qsTr("取消"), qsTr("确定")]
                delegate: Rectangle {
                    width: 160
                    height: 64
                    radius: 32
                    color: index === 1 ? "#1E88E5" : "white"
                    border.color: index === 1 ? "#1E88E5" : "#9FB3C8"
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        font.pixelSize: 24
                        font.family: uiFont
                        color: index === 1 ? "white" : "#1F2D3D"
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: overlay.close()
                    }
                }
            }
        }
    }
}
