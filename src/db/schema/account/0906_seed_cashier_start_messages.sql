-- The messages of the cashier's start and openings.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2194, '出纳启用期间不能早于账套的启用期间（%d月）！', 'LANG_MSG_MESSAGE2194'),
    (1, 2197, '期初余额保存失败，该科目不是现金科目：%s', 'LANG_MSG_MESSAGE2197'),
    (1, 2198, '期初余额保存失败，错误代码：%s', 'LANG_MSG_MESSAGE2198');
