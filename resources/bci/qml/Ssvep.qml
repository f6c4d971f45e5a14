// The visual brain-computer-interface training: three targets flicker at
// 10, 12 and 15 Hz; the EEG link program tells which one the patient looks
// at, and the trainer then moves the upper limbs, the lower limbs or both.
//
// Messages with the link program (127.0.0.1:8099) are UTF-8 text lines:
//   from it: "STATUS 1" / "STATUS 0" (EEG device connected or not),
//            "IMPEDANCE v1 .. v10" (kilo-ohm of the ten electrodes),
//            "TARGET n" (n = 0 upper limbs, 1 lower limbs, 2 both);
//   to it:   "START" / "STOP" (stimulation runs or not),
//            "IMPEDANCE START" / "IMPEDANCE STOP" (impedance measurement).
import QtQuick 2.12
import TcpSocket 2.0
import BCIManager 2.0

Rectangle {
    id: root
    width: 1920
    height: 980
    color: "white"

    // The console's own font, as its pages have it.
    readonly property string uiFont: "WenQuanYi Micro Hei"

    property int hitIndex: -1
    property bool bStimulate: false
    property int responseTime: 6
    property bool bTest: false
    property bool bConnect: false
    property var brainTrainForm: null
    property string red: "#EE6352"
    property string green: "#41B962"
    property string yellow: "#F8C434"
    property int currentIndexTenHz: 0
    property int currentIndexTwelevHz: 0
    property int currentIndexFifteenHz: 0
    property var imageFilesTenHz: sequence("up/upper_", 0, 27, false)
    property var imageFilesTwelevHz: sequence("down/lower_", 0, 21, false)
    property var imageFilesFifteenHz: sequence("updown/UL_", 1, 23, true)

    // How long the trainer moves the chosen limbs after a recognised target, s.
    property int trainSeconds: 60
    // 0 not started, 1 running (stimulating or moving), 2 paused.
    property int phase: 0
    // The page is on screen: targets count only then (the console sets it).
    property bool pageShown: false
    // Why the console ended the training, shown until the next start.
    property string stoppedText: ""
    property bool connecting: false
    property string received: ""

    readonly property string pictures: "qrc:/DependFile/Source/brainTrain/"

    function sequence(stem, first, count, twoDigits) {
        var files = []
        for (var i = 0; i < count; ++i) {
            var number = first + i
            var text = (twoDigits && number < 10) ? "0" + number : "" + number
            files.push(pictures + "test/" + stem + text + ".png")
        }
        return files
    }

    // ---------------------------------------------------------------- bytes

    function getStr(intArr) {
        var bytes = ""
        for (var i = 0; i < intArr.length; ++i)
            bytes += String.fromCharCode(intArr[i])
        return decodeURIComponent(escape(bytes))
    }

    function getIntArr(str) {
        var bytes = unescape(encodeURIComponent(str))
        var intArr = []
        for (var i = 0; i < bytes.length; ++i)
            intArr.push(bytes.charCodeAt(i))
        return intArr
    }

    function send(line) {
        if (bConnect)
            clientSocket.writeBytes(getIntArr(line + "\n"))
    }

    // Lines may arrive split or several at once. Of the targets that come
    // together only the last counts: a flood of them costs one decision.
    function takeLines(text) {
        received += text
        var end = received.lastIndexOf("\n")
        if (end < 0)
            return
        var lines = received.substring(0, end).split("\n")
        received = received.substring(end + 1)
        var target = -1
        for (var i = 0; i < lines.length; ++i) {
            var line = lines[i].trim()
            if (line.indexOf("TARGET") === 0)
                target = parseInt(line.substring(6))
            else
                handleLine(line)
        }
        if (target >= 0 && target <= 2)
            takeTarget(target)
    }

    // A recognised target moves the trainer only while the training runs and
    // its page is on screen.
    function takeTarget(target) {
        if (bStimulate && pageShown && phase === 1)
            ssvepHit(target)
    }

    function handleLine(line) {
        var fields = line.split(" ")
        if (fields[0] === "STATUS") {
            bci.deviceStatus(fields[1] === "1")
        } else if (fields[0] === "IMPEDANCE" && fields.length === 11) {
            popimpedance.lastReport = Date.now()
            for (var i = 1; i <= 10; ++i)
                popimpedance.showImpedance(i, parseFloat(fields[i]))
        }
    }

    // ---------------------------------------------------------------- training

    function startStimulate() {
        bStimulate = true
        phase = 1
        stoppedText = ""
        tip.opacity = 1
        animationTip.restart()
        bci.armTraining(true)
        send("START")
    }

    function stopStimulate() {
        bStimulate = false
        send("STOP")
    }

    function clearHit() {
        hitIndex = -1
    }

    // The recognised target: the trainer moves those limbs; the targets rest
    // meanwhile and flicker again a moment after the movement. A paused or
    // stopped training, or a page not on screen, starts nothing (the test
    // buttons included).
    function ssvepHit(index) {
        if (phase !== 1 || !pageShown)
            return
        hitIndex = index
        stopStimulate()
        bci.startTrain(index, trainSeconds)
        hitTimer.interval = trainSeconds * 1000
        hitTimer.restart()
    }

    function onMainButton() {
        if (phase === 1) {
            stopStimulate()
            stimulateTimer.stop()
            hitTimer.stop()
            // Paused: no movement and no target moves the trainer until 继续.
            bci.pauseTrain()
            phase = 2
        } else if (phase === 2) {
            if (hitIndex >= 0) {
                bci.continueTrain()
                hitTimer.restart()
                phase = 1
            } else {
                startStimulate()
            }
        } else {
            startStimulate()
        }
    }

    // The stop control: whatever moves or flickers ends, and the training
    // starts again only with 开始训练.
    function stopTraining() {
        endTraining()
        bci.stopTrain()
    }

    function endTraining() {
        hitTimer.stop()
        stimulateTimer.stop()
        if (bStimulate)
            stopStimulate()
        bci.armTraining(false)
        clearHit()
        phase = 0
    }

    // The console ended the movement and the stimulation (the emergency
    // button, a lost link, an over-speed): the scene shows it and waits for
    // the therapist.
    function cancelledByConsole(reason) {
        endTraining()
        stoppedText = reason === 5 ? qsTr("急停按钮已按下，训练已停止")
                    : reason === 10 ? qsTr("训练器连接中断，训练已停止")
                    : reason === 4 ? qsTr("速度过快，训练已停止")
                    : qsTr("训练已停止")
    }

    // The page left the screen: nothing goes on behind it.
    function onPageHidden() {
        pageShown = false
        if (phase !== 0)
            endTraining()
    }

    // Leaving the program: stops what runs; true when the link program was told.
    // Only what runs is stopped, so a scene that never stimulated tells the
    // link program nothing.
    function onExit() {
        hitTimer.stop()
        stimulateTimer.stop()
        connectTimer.stop()
        bci.stopTrain()
        if (!bConnect)
            return false
        if (bStimulate)
            stopStimulate()
        popimpedance.close()
        clientSocket.disconnectFromHost()
        return true
    }

    // Without a link the program cannot be told; the training still stops.
    function onConnectAndExit() {
        bStimulate = false
        impedanceTimer.stop()
        bci.stopTrain()
    }

    // ---------------------------------------------------------------- elements

    TcpSocket {
        id: clientSocket
        peer: "127.0.0.1"
        port: 8099

        onConnected: {
            connecting = false
            bConnect = true
            received = ""
            console.log("Client socket connected")
            if (bStimulate)
                send("START")
        }
        onDisconnected: {
            connecting = false
            bConnect = false
            bci.deviceStatus(false)
            console.log("Client socket disconnected")
        }
        onBytesReceived: {
            var text = getStr(bytes)
            console.log("Client received: " + text)
            takeLines(text)
        }
        onPeerChanged: console.log("Client socket peer changed: " + peer)
        onPortChanged: console.log("Client socket port changed: " + port)
        onError: {
            connecting = false
            console.log("Client socket error")
        }
    }

    BCIManager {
        id: bci
    }

    Connections {
        target: bci
        function onSignalCancelled(reason) { cancelledByConsole(reason) }
    }

    // Looks for the link program until it answers, and again when it goes.
    Timer {
        id: connectTimer
        interval: 1000
        repeat: true
        running: true
        triggeredOnStart: true
        onTriggered: {
            if (!bConnect && !connecting) {
                connecting = true
                clientSocket.connectToHost()
            }
        }
    }

    Timer {
        id: hitTimer
        repeat: false
        onTriggered: {
            clearHit()
            stimulateTimer.restart()
        }
    }

    Timer {
        id: stimulateTimer
        interval: responseTime * 1000
        repeat: false
        onTriggered: if (phase === 1) startStimulate()
    }

    // While the popup is open: electrodes without a report for three seconds
    // show red.
    Timer {
        id: impedanceTimer
        interval: 1000
        repeat: true
        onTriggered: {
            if (Date.now() - popimpedance.lastReport > 3000)
                for (var i = 1; i <= 10; ++i)
                    popimpedance.colorChange(i, red)
        }
    }

    Row {
        x: 100
        y: 42
        spacing: 80

        Repeater {
            model: [
                { title: qsTr("上肢训练"), subtitle: "Upper Limbs Training", half: 50 },
                { title: qsTr("下肢训练"), subtitle: "Lower Limbs Training", half: 42 },
                { title: qsTr("上下肢训练"), subtitle: "Upper and Lower Limb", half: 33 }
            ]

            delegate: Item {
                width: 520
                height: 760

                Rectangle {
                    id: upperFrame
                    width: 520
                    height: 450
                    radius: 16
                    color: "#F4F7FB"
                    border.color: hitIndex === index ? green : "#D6DEE8"
                    border.width: hitIndex === index ? 4 : 2

                    Rectangle {
                        x: 20
                        y: 14
                        width: 100
                        height: 36
                        radius: 18
                        color: "#E7F6EC"
                        visible: hitIndex === index
                        Rectangle {
                            x: 12
                            y: 11
                            width: 14
                            height: 14
                            radius: 7
                            color: green
                        }
                        Text {
                            x: 32
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("训练中")
                            font.pixelSize: 18
                            font.family: uiFont
                            color: green
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 58
                        // A longer title (English) shrinks to fit the panel.
                        width: parent.width - 40
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 24
                        text: modelData.title
                        font.pixelSize: 36
                        font.family: uiFont
                        font.bold: true
                        color: "#1F2D3D"
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 108
                        text: modelData.subtitle
                        // In English the title says it already.
                        visible: text !== modelData.title
                        font.pixelSize: 18
                        font.family: uiFont
                        color: "#5B6773"
                    }

                    Image {
                        id: board
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 170
                        width: 238
                        height: 238
                        source: pictures + "vision_img_board_cross.png"

                        SequentialAnimation on opacity {
                            id: flicker
                            running: bStimulate
                            loops: Animation.Infinite
                            NumberAnimation { to: 0; duration: modelData.half }
                            NumberAnimation { to: 1; duration: modelData.half }
                            onRunningChanged: if (!running) board.opacity = 1
                        }
                    }
                }

                Item {
                    y: 480
                    width: 520
                    height: 280
                    Image {
                        anchors.fill: parent
                        source: index === 0 ? imageFilesTenHz[currentIndexTenHz]
                              : index === 1 ? imageFilesTwelevHz[currentIndexTwelevHz]
                              : imageFilesFifteenHz[currentIndexFifteenHz]
                    }
                    Image {
                        anchors.fill: parent
                        source: pictures + "vision_btn_start.png"
                    }
                }
            }
        }
    }

    // The movement pictures run while the targets flicker, and for the target
    // whose limbs the trainer moves.
    Timer {
        id: ssvepTenHzTimer
        interval: 70
        repeat: true
        running: bStimulate || hitIndex === 0
        onTriggered: currentIndexTenHz = (currentIndexTenHz + 1) % imageFilesTenHz.length
    }
    Timer {
        id: ssvepTwelveHzTimer
        interval: 70
        repeat: true
        running: bStimulate || hitIndex === 1
        onTriggered: currentIndexTwelevHz = (currentIndexTwelevHz + 1) % imageFilesTwelevHz.length
    }
    Timer {
        id: ssvepFifteenHzTimer
        interval: 70
        repeat: true
        running: bStimulate || hitIndex === 2
        onTriggered: currentIndexFifteenHz = (currentIndexFifteenHz + 1) % imageFilesFifteenHz.length
    }

    // ---------------------------------------------------------------- controls

    // The test buttons stand for the link program recognising panel 0, 1 or 2.
    Text {
        objectName: "testCaption"
        x: 100
        y: 811
        text: qsTr("模拟识别目标")
        font.pixelSize: 20
        font.family: uiFont
        color: "#5B6773"
    }
    Row {
        x: 100
        y: 847
        spacing: 10
        Repeater {
            model: 3
            delegate: Rectangle {
                objectName: "testButton" + index
                width: 86
                height: 88
                radius: 12
                color: testArea.pressed ? "#D9E6F2" : "white"
                border.color: "#9FB3C8"
                Text {
                    anchors.centerIn: parent
                    text: "" + index
                    font.pixelSize: 30
                    font.family: uiFont
                    color: "#1F2D3D"
                }
                MouseArea {
                    id: testArea
                    anchors.fill: parent
                    onClicked: ssvepHit(index)
                }
            }
        }
    }

    Rectangle {
        id: mainButton
        objectName: "mainButton"
        x: (root.width - width) / 2
        y: 847
        width: 286
        height: 88
        radius: 44
        color: mainArea.pressed ? "#1565C0" : "#1E88E5"
        Text {
            objectName: "mainButtonText"
            anchors.centerIn: parent
            text: phase === 0 ? qsTr("开始训练") : phase === 1 ? qsTr("暂停") : qsTr("继续")
            font.pixelSize: 30
            font.family: uiFont
            font.bold: true
            color: "white"
        }
        MouseArea {
            id: mainArea
            anchors.fill: parent
            onClicked: onMainButton()
        }
    }

    Rectangle {
        id: stopButton
        objectName: "stopButton"
        x: mainButton.x - width - 30
        y: 847
        width: Math.max(200, stopText.implicitWidth + 60)
        height: 88
        radius: 44
        visible: phase !== 0
        color: stopArea.pressed ? "#C62828" : "#E53935"
        Text {
            id: stopText
            objectName: "stopButtonText"
            anchors.centerIn: parent
            text: qsTr("停止")
            font.pixelSize: 30
            font.family: uiFont
            font.bold: true
            color: "white"
        }
        MouseArea {
            id: stopArea
            anchors.fill: parent
            onClicked: stopTraining()
        }
    }

    Text {
        objectName: "stoppedText"
        anchors.horizontalCenter: mainButton.horizontalCenter
        anchors.bottom: mainButton.top
        anchors.bottomMargin: 12
        visible: stoppedText !== "" && phase === 0
        text: stoppedText
        font.pixelSize: 24
        font.family: uiFont
        color: red
    }

    Rectangle {
        id: tip
        x: mainButton.x + mainButton.width + 30
        y: 861
        width: 300
        height: 60
        radius: 30
        color: "#FFF4D6"
        opacity: 0
        Text {
            anchors.centerIn: parent
            text: qsTr("请集中注意力！")
            font.pixelSize: 24
            font.family: uiFont
            color: "#8A5A00"
        }
        NumberAnimation on opacity {
            id: animationTip
            running: false
            from: 1
            to: 0
            duration: 2000
        }
    }

    Rectangle {
        objectName: "impedanceButton"
        x: root.width - 100 - width
        y: 856
        // Wider when the caption needs it (English).
        width: Math.max(160, impedanceRow.width + 48)
        height: 70
        radius: 35
        color: impedanceArea.pressed ? "#1565C0" : "#1E88E5"
        Row {
            id: impedanceRow
            anchors.centerIn: parent
            spacing: 8
            Image {
                width: 40
                height: 40
                source: pictures + "btn_Z.png"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("阻抗")
                font.pixelSize: 26
                font.family: uiFont
                color: "white"
            }
        }
        MouseArea {
            id: impedanceArea
            anchors.fill: parent
            onClicked: popimpedance.show()
        }
    }

    Rectangle {
        id: linkState
        objectName: "linkState"
        x: root.width - 100 - width
        y: 10
        width: 24
        height: 24
        radius: 12
        color: bConnect ? green : red
    }

    // Without the link program no target can be recognised: the therapist is
    // told so, and what to check, for as long as it lasts.
    Text {
        objectName: "linkStateText"
        anchors.right: linkState.left
        anchors.rightMargin: 10
        anchors.verticalCenter: linkState.verticalCenter
        visible: !bConnect
        text: qsTr("未连接脑电连接程序，请检查脑电设备和连接程序")
        font.pixelSize: 22
        font.family: uiFont
        color: red
    }

    PopImpedance {
        id: popimpedance
        property double lastReport: 0
        onOpened: {
            lastReport = Date.now()
            send("IMPEDANCE START")
            impedanceTimer.start()
        }
        onClosed: {
            impedanceTimer.stop()
            send("IMPEDANCE STOP")
        }

        function showImpedance(electrode, kiloOhm) {
            colorChange(electrode, kiloOhm <= minImpedance ? green : kiloOhm <= maxImpedance ? yellow : red)
        }
    }

    Component.onCompleted: bci.initTrain()
}
