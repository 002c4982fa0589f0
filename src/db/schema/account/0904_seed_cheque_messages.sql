-- The refusals of a cheque purchase.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 8007, '请选择购入支票的银行！', 'LANG_MSG_MESSAGE8007'),
    (1, 8008, '请输入起始支票号码！', 'LANG_MSG_MESSAGE8008'),
    (1, 8009, '请输入终止支票号码！', 'LANG_MSG_MESSAGE8009'),
    (1, 8010, '请输入购置人！', 'LANG_MSG_MESSAGE8010'),
    (1, 8011, '终止支票号码不能小于起始支票号码！', 'LANG_MSG_MESSAGE8011'),
    (1, 8012, '起始支票号码与终止支票号码的位数必须相同！', 'LANG_MSG_MESSAGE8012'),
    (1, 8013, '一次购入的支票不能超过%d张！', 'LANG_MSG_MESSAGE8013'),
    (1, 8014, '支票号码%s已经登记，不能重复购入！', 'LANG_MSG_MESSAGE8014');
