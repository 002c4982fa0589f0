-- The messages of the cashier journal's condition dialog and its opening items.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2213, '期初未达账的日期不能晚于出纳启用期间的第一天（%s）！', 'LANG_MSG_MESSAGE2213'),
    (1, 2218, '请先选择科目！', 'LANG_MSG_MESSAGE2218'),
    (1, 2219, '请先设置出纳启用期间！', 'LANG_MSG_MESSAGE2219');
